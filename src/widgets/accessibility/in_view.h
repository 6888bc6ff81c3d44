#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Whether an item shows where it lies (`InView.shown`): some of it within the window and within
// every item above it that clips. A row scrolled out of its list, under the window's bottom bar
// or behind the app bar, is not shown: bound to `Accessible.ignored`, a screen reader is not
// told it is on screen. Follows the item and everything above it as they move.
class InView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("InView is only available as an attached property.")
    QML_ATTACHED(InView)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit InView(QObject *object);

    static InView *qmlAttachedProperties(QObject *object);

    bool shown() const { return m_shown; }

signals:
    void shownChanged();

private:
    void watchChain();
    void schedule(bool rewatch);
    void update();

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_watches;
    bool m_shown = true;
    bool m_pending = false;
    bool m_rewatch = false;
};
