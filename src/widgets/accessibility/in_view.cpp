#include "widgets/accessibility/in_view.h"

#include "widgets/style/clip_area.h"

#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// A delegate its view does not show at `index`: one made in the background that the view no
// longer wanted once it was made, or one whose row has gone (index -1), can stay where it was,
// out of the view's rows.
bool leftByItsView(const QQuickItem *item, int index)
{
    const QQuickItem *content = item->parentItem();
    QQuickItem *view = content ? content->parentItem() : nullptr;
    if (!view || !view->inherits("QQuickItemView"))
        return false;
    if (index < 0)
        return true;
    QQuickItem *shown = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, shown),
                              Q_ARG(int, index));
    return shown != item;
}

} // namespace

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
        // A view takes or leaves its delegates as its rows change.
        if (step->inherits("QQuickItemView")) {
            const QMetaMethod count =
                step->metaObject()->method(step->metaObject()->indexOfSignal("countChanged()"));
            const QMetaMethod recheck =
                metaObject()->method(metaObject()->indexOfSlot("recheck()"));
            if (count.isValid() && recheck.isValid())
                m_watches << connect(step, count, this, recheck);
        }
    }
}

void InView::setDelegateIndex(int index)
{
    if (m_delegate && index == m_delegateIndex)
        return;
    m_delegate = true;
    m_delegateIndex = index;
    emit delegateIndexChanged();
    schedule(false);
}

// A view's rows changed: it lays them out before the next frame, taking or leaving its
// delegates; look now and once more then.
void InView::recheck()
{
    schedule(false);
    QQuickWindow *window = m_item ? m_item->window() : nullptr;
    if (!window || m_frameWatch)
        return;
    m_frameWatch = connect(window, &QQuickWindow::afterAnimating, this, [this] {
        disconnect(m_frameWatch);
        m_frameWatch = {};
        schedule(false);
    });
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
    const bool shown = !m_item || !m_item->window() ||
                       (!ClipArea::visibleRect(m_item).isEmpty() &&
                        !(m_delegate && leftByItsView(m_item, m_delegateIndex)));
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
