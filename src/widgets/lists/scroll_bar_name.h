#pragma once

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQuickItem;

// Names a scroll bar for a screen reader after what it scrolls: the title of the nearest page,
// sheet or dialog around it (an item with a non-empty `title` text), else the window's title.
// Follows the scroll bar's moves in the tree (a view takes its attached scroll bar as a child once
// it is made) and the title's changes (a switch of language).
class ScrollBarName : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *scrollBar READ scrollBar WRITE setScrollBar NOTIFY scrollBarChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)

public:
    using QObject::QObject;

    QQuickItem *scrollBar() const { return m_scrollBar; }
    void setScrollBar(QQuickItem *scrollBar);
    QString name() const { return m_name; }

signals:
    void scrollBarChanged();
    void nameChanged();

private slots:
    void resolve();

private:
    QMetaMethod resolveSlot() const;

    QPointer<QQuickItem> m_scrollBar;
    QString m_name;
    std::vector<QMetaObject::Connection> m_watches;
};
