#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Reports, while `active`, every move of `item` in its window: a change of its own position or
// of the position of one of its ancestors, and a change of its chain of ancestors.
class MoveWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit MoveWatcher(QObject *parent = nullptr);
    ~MoveWatcher() override;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void itemChanged();
    void activeChanged();
    void moved();

private:
    void rewatch();
    void unwatch();

    QPointer<QQuickItem> m_item;
    bool m_active = false;
    QList<QMetaObject::Connection> m_connections;
};
