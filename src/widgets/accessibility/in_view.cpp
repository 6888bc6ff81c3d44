#include "widgets/accessibility/in_view.h"

#include "widgets/style/clip_area.h"

#include <QQuickItem>
#include <QQuickWindow>

InView::InView(QObject *object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem *>(object))
{
    watchChain();
    schedule(false);
}

InView *InView::qmlAttachedProperties(QObject *object)
{
    return new InView(object);
}

// A scroll moves the content item of a view, a layout moves the item or what holds it: every
// move or resize on the way up, and every new parent, is a reason to look again.
void InView::watchChain()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    for (QQuickItem *step = m_item; step; step = step->parentItem()) {
        const auto again = [this] { schedule(false); };
        m_watches << connect(step, &QQuickItem::xChanged, this, again)
                  << connect(step, &QQuickItem::yChanged, this, again)
                  << connect(step, &QQuickItem::widthChanged, this, again)
                  << connect(step, &QQuickItem::heightChanged, this, again)
                  << connect(step, &QQuickItem::visibleChanged, this, again)
                  << connect(step, &QQuickItem::parentChanged, this, [this] { schedule(true); })
                  << connect(step, &QQuickItem::windowChanged, this, [this] { schedule(true); });
    }
}

// Many moves come at once (a scroll moves every row): they are looked at once, afterwards.
void InView::schedule(bool rewatch)
{
    m_rewatch = m_rewatch || rewatch;
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &InView::update, Qt::QueuedConnection);
}

void InView::update()
{
    m_pending = false;
    if (m_rewatch) {
        m_rewatch = false;
        watchChain();
    }
    // Outside a window nothing is on screen, yet nothing is to be hidden from a reader either.
    const bool shown = !m_item || !m_item->window() || !ClipArea::visibleRect(m_item).isEmpty();
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
