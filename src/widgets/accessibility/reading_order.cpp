/*
 * Restacks the children of a view's content item by their position. While drawn is set, changes to
 * the children, scroll position or content height call schedule, which folds a burst of them into
 * one later sort. That sort hands the content item to sortChildren, which can also be called by
 * itself.
 */
#include "widgets/accessibility/reading_order.h"

#include <QQuickItem>
#include <QTimer>

#include <algorithm>

ReadingOrder::ReadingOrder(QObject *object)
    : QObject(object)
    , m_view(qobject_cast<QQuickItem *>(object))
{
}

ReadingOrder *ReadingOrder::qmlAttachedProperties(QObject *object)
{
    return new ReadingOrder(object);
}

void ReadingOrder::setDrawn(bool drawn)
{
    if (m_drawn == drawn)
        return;
    m_drawn = drawn;
    // Old connections go first in either direction, so switching off stops the watching and
    // switching on again never doubles it.
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    auto *content = m_view ? m_view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (drawn && content) {
        m_watches << connect(content, &QQuickItem::childrenChanged, this, &ReadingOrder::schedule);
        // A list that reuses its rows moves them as it scrolls.
        m_watches << connect(m_view, SIGNAL(contentYChanged()), this, SLOT(schedule()));
        // Connected by name because m_view is typed as a plain QQuickItem, which has no such
        // signal; schedule must stay a slot for this to work.
        m_watches << connect(m_view, SIGNAL(contentHeightChanged()), this, SLOT(schedule()));
        schedule();
    }
    emit drawnChanged();
}

void ReadingOrder::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    // A zero timer fires from the event loop, after the code that is moving the rows has returned.
    QTimer::singleShot(0, this, &ReadingOrder::sort);
}

void ReadingOrder::sort()
{
    // Cleared before the early return; otherwise one sort skipped while drawn is off would block
    // every later schedule.
    m_pending = false;
    if (!m_drawn || !m_view)
        return;
    if (auto *content = m_view->property("contentItem").value<QQuickItem *>())
        sortChildren(content);
}

bool ReadingOrder::sortChildren(QQuickItem *content)
{
    const QList<QQuickItem *> children = content->childItems();
    if (children.size() < 2)
        return false;
    QList<QQuickItem *> sorted = children;
    // Comparing z first makes each stacking level one unbroken run, and the stable sort leaves
    // items at the same place in their present order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QQuickItem *a, const QQuickItem *b) {
        if (a->z() != b->z())
            return a->z() < b->z();
        if (a->y() != b->y())
            return a->y() < b->y();
        return a->x() < b->x();
    });
    if (std::equal(sorted.cbegin(), sorted.cend(), children.cbegin()))
        return false;
    // Each after the one before it: within a stacking level the order of children is the
    // order of painting and of reading.
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        // Children at y 40, 0, 20 on one level sort to 0, 20, 40: 20 is put after 0, then 40 after
        // 20. Neighbours with different z are skipped, as z already decides their order.
        if (sorted.at(i)->z() == sorted.at(i - 1)->z())
            sorted.at(i)->stackAfter(sorted.at(i - 1));
    }
    return true;
}
