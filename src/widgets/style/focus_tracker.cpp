#include "widgets/style/focus_tracker.h"

#include "widgets/style/clip_area.h"
#include "widgets/style/focus_ring.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace {
// Room left round a control scrolled into view: its ring and a little air.
constexpr qreal kScrollMargin = FocusTracker::kGap + FocusTracker::kThickness + 3;

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

qreal positiveRadius(const QObject *object)
{
    bool ok = false;
    const qreal radius = object ? object->property("radius").toReal(&ok) : 0;
    return ok && radius > 0 ? radius : 0;
}

// The item's own box (a text item's bounding rectangle is that of its text).
QRectF boxOf(const QQuickItem *item)
{
    return {0, 0, item->width(), item->height()};
}

qreal realProperty(const QObject *object, const char *name)
{
    return object->property(name).toReal();
}

// Scrolls one view (a Flickable) along one axis so that `item` shows in it.
void scrollAxis(QQuickItem *view, QQuickItem *item, Qt::Orientation axis)
{
    const bool vertical = axis == Qt::Vertical;
    const QRectF at = view->mapRectFromItem(item, boxOf(item));
    const char *position = vertical ? "contentY" : "contentX";
    const qreal origin = realProperty(view, vertical ? "originY" : "originX");
    const qreal size = realProperty(view, vertical ? "contentHeight" : "contentWidth");
    const qreal extent = vertical ? view->height() : view->width();
    const qreal least = origin - realProperty(view, vertical ? "topMargin" : "leftMargin");
    const qreal most =
        origin + size - extent + realProperty(view, vertical ? "bottomMargin" : "rightMargin");
    const qreal now = realProperty(view, position);
    const qreal next = FocusTracker::scrolledTo(now, vertical ? at.top() : at.left(),
                                                vertical ? at.bottom() : at.right(), extent,
                                                kScrollMargin, least, most);
    if (!qFuzzyCompare(next, now))
        view->setProperty(position, next);
}

// Every view above `item`, the nearest first, scrolls so that it shows.
void scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (!above->inherits("QQuickFlickable"))
            continue;
        scrollAxis(above, item, Qt::Vertical);
        scrollAxis(above, item, Qt::Horizontal);
    }
}
} // namespace

FocusTracker::FocusTracker(QQuickItem *parent)
    : QQuickItem(parent)
{
}

FocusTracker::~FocusTracker()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

QRectF FocusTracker::ringRect(const QRectF &control, const QRectF &visible, qreal outset)
{
    if (!control.intersects(visible))
        return {};
    return control.adjusted(-outset, -outset, outset, outset).intersected(visible);
}

qreal FocusTracker::scrolledTo(qreal position, qreal start, qreal end, qreal extent, qreal margin,
                               qreal least, qreal most)
{
    qreal delta = 0;
    if (start < 0)
        delta = start - margin;
    else if (end > extent)
        delta = std::min(end + margin - extent, start - margin);
    if (delta == 0)
        return position;
    const qreal next = std::clamp(position + delta, least, std::max(least, most));
    // A list that guesses the size of the rows it has not made may place its content's ends
    // wrongly: the item shows all the same, at the view's edge.
    if (start - (next - position) < 0)
        return position + start;
    if (end - (next - position) > extent)
        return position + std::min(end - extent, start);
    return next;
}

void FocusTracker::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    watchWindow(value.window);
    // The ring goes above everything the window shows, popups included: the tracker moves to
    // the window's root item once the change of window is over.
    if (value.window) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_window && parentItem() != m_window->contentItem())
                    setParentItem(m_window->contentItem());
            },
            Qt::QueuedConnection);
    }
}

void FocusTracker::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (window) {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusTracker::focusMoved);
        // The control may move (a list scrolls, a page slides in): the ring follows in the
        // same frame. Nothing to do while the keyboard is not in use.
        connect(window, &QQuickWindow::afterAnimating, this, [this] {
            if (m_keyboard)
                refresh();
        });
    }
    refresh();
}

void FocusTracker::focusMoved()
{
    if (m_keyboard && m_window) {
        QQuickItem *focused = m_window->activeFocusItem();
        if (QQuickItem *target = ringTargetOf(focused))
            scrollIntoView(target);
    }
    refresh();
    // A picture taken at once (grabbing the window) lays the items out first: the ring is
    // placed again then, after whatever the new focus moved.
    if (m_keyboard)
        polish();
}

void FocusTracker::updatePolish()
{
    refresh();
}

bool FocusTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        bool keyboard = m_keyboard;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!isModifier(static_cast<QKeyEvent *>(event)->key()))
                keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            keyboard = false;
            break;
        default:
            break;
        }
        if (keyboard != m_keyboard) {
            m_keyboard = keyboard;
            refresh();
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

QQuickItem *FocusTracker::ringTargetOf(QQuickItem *focused) const
{
    if (!focused || !m_window || focused == m_window->contentItem())
        return nullptr;
    if (const FocusRing *settings = FocusRing::of(focused); settings && settings->target())
        return settings->target();
    if (focused->inherits("QQuickItemView"))
        return focused->property("currentItem").value<QQuickItem *>();
    if (focused->activeFocusOnTab() || focused->inherits("QQuickAbstractButton") ||
        focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit"))
        return focused;
    // The current entry of a view, which the view hands its focus to.
    const QQuickItem *contentItem = focused->parentItem();
    const QQuickItem *view = contentItem ? contentItem->parentItem() : nullptr;
    if (view && view->inherits("QQuickItemView") &&
        view->property("currentItem").value<QQuickItem *>() == focused)
        return focused;
    return nullptr;
}

qreal FocusTracker::cornerRadiusOf(QQuickItem *control) const
{
    if (const FocusRing *ring = FocusRing::of(control); ring && ring->radius() >= 0)
        return ring->radius();
    if (const qreal own = positiveRadius(control); own > 0)
        return own;
    return positiveRadius(control->property("background").value<QQuickItem *>());
}

void FocusTracker::watchSettings(QQuickItem *focused, QQuickItem *target)
{
    if (focused == m_focused && target == m_target)
        return;
    for (const QMetaObject::Connection &watch : std::as_const(m_settingsWatches))
        disconnect(watch);
    m_settingsWatches.clear();
    m_focused = focused;
    for (QQuickItem *item : {focused, target}) {
        if (const FocusRing *settings = item ? FocusRing::of(item) : nullptr)
            m_settingsWatches << connect(settings, &FocusRing::changed, this,
                                         &FocusTracker::refresh);
    }
}

void FocusTracker::refresh()
{
    QQuickItem *focused = m_keyboard && m_window ? m_window->activeFocusItem() : nullptr;
    QQuickItem *target = ringTargetOf(focused);
    QRectF ring;
    qreal radius = 0;
    if (target && target->isVisible() && target->window() == m_window) {
        const QRectF visible = mapRectFromScene(ClipArea::drawableRect(target));
        qreal opacity = target->opacity();
        for (QQuickItem *above = target->parentItem(); above; above = above->parentItem())
            opacity *= above->opacity();
        constexpr qreal kOutset = kGap + kThickness;
        // What cannot be seen (faded out all the way) shows no ring either.
        if (opacity > 0.01)
            ring = ringRect(mapRectFromItem(target, boxOf(target)), visible, kOutset);
        const qreal corner = cornerRadiusOf(target);
        radius = corner > 0 ? corner + kOutset : 0;
    }
    if (ring.isEmpty()) {
        target = nullptr;
        ring = {};
        radius = 0;
    }
    watchSettings(focused, target);
    if (target == m_target && ring == m_ring && qFuzzyCompare(radius, m_ringRadius))
        return;
    m_target = target;
    m_ring = ring;
    m_ringRadius = radius;
    emit changed();
}
