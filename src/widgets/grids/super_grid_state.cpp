#include "widgets/grids/super_grid_state.h"

#include "common/async/timings.h"
#include "widgets/grids/grid_item.h"
#include "widgets/grids/skyline_packer.h"
#include "widgets/inputs/thumb_spring.h"
#include "widgets/style/frame_ticker.h"
#include "widgets/style/motion.h"

#include <QQmlListReference>
#include <QQuickItem>

#include <algorithm>

namespace {
// The drop spring: mass 1, stiffness 100, damping 10 (damping ratio 0.5, so the copy
// overshoots its place and swings back).
const ThumbSpring &dropSpring()
{
    static const ThumbSpring spring(1, 100, 10);
    return spring;
}

qreal dropCurve(qreal progress)
{
    static const int settle = dropSpring().settleMilliseconds();
    return progress >= 1 ? 1.0 : dropSpring().position(progress * settle / 1000.0);
}

QEasingCurve bezier(const QVariantList &points)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({points[0].toDouble(), points[1].toDouble()},
                                {points[2].toDouble(), points[3].toDouble()},
                                {points[4].toDouble(), points[5].toDouble()});
    return curve;
}

// Pointer movement that stays within the autoscroller's step is not worth a scroll.
constexpr double kOverDragMin = 20;
// Edge scrolling: one step every 1000 / 40 ms.
constexpr int kAutoScrollInterval = 1000 / 40;
} // namespace

SuperGridState::SuperGridState(QObject *parent)
    : QObject(parent)
{
    m_hoverTimer.setSingleShot(true);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        const int hovered = std::exchange(m_pendingHover, -1);
        handleWill(hovered);
    });
    m_autoScrollTimer.setInterval(kAutoScrollInterval);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &SuperGridState::autoScroll);
}

SuperGridState::~SuperGridState() = default;

void SuperGridState::setGrid(QQuickItem *grid)
{
    if (m_grid == grid)
        return;
    m_grid = grid;
    emit gridChanged();
}

namespace {
QVariantList toVariantList(const QList<GridItem *> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (GridItem *item : items)
        list.append(QVariant::fromValue(item));
    return list;
}
} // namespace

QVariantList SuperGridState::displayed() const
{
    return toVariantList(m_displayed);
}

QVariantList SuperGridState::items() const
{
    return toVariantList(m_items);
}

QVariantList SuperGridState::slotModel() const
{
    QVariantList list;
    list.reserve(m_displayed.size());
    for (GridItem *item : m_displayed) {
        list.append(QVariantMap{
            {QStringLiteral("item"), QVariant::fromValue(item)},
            {QStringLiteral("state"), QVariant::fromValue(const_cast<SuperGridState *>(this))}});
    }
    return list;
}

GridItem *SuperGridState::dragItem() const
{
    return m_dragIndex >= 0 && m_dragIndex < m_displayed.size() ? m_displayed[m_dragIndex]
                                                                : nullptr;
}

void SuperGridState::setInitialItems(const QVariant &items)
{
    QList<GridItem *> list;
    const auto add = [&list](QObject *object) {
        if (auto *item = qobject_cast<GridItem *>(object))
            list.append(item);
    };
    if (items.canConvert<QQmlListReference>()) {
        const auto reference = items.value<QQmlListReference>();
        for (qsizetype i = 0; i < reference.count(); ++i)
            add(reference.at(i));
    } else {
        for (const QVariant &entry : items.toList())
            add(entry.value<QObject *>());
    }
    setDisplayed(list);
    reset();
}

void SuperGridState::handleAdd(GridItem *item)
{
    if (!item)
        return;
    m_queue.push_back({Operation::Kind::add, item});
    processQueue();
}

void SuperGridState::setDisplayed(const QList<GridItem *> &items)
{
    const auto n = static_cast<std::size_t>(items.size());
    m_order = GridOrder::identity(static_cast<int>(n));
    m_slots = QList<QPointer<QQuickItem>>(items.size());
    m_contents = QList<QPointer<QQuickItem>>(items.size());
    m_current.assign(n, {});
    m_from.clear();
    m_to.clear();
    m_displayed = items;
    emit displayedChanged();
    m_items = items;
    emit itemsChanged();
    emit updated();
}

void SuperGridState::registerSlot(int index, QQuickItem *slot, QQuickItem *content)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots[index] = slot;
    m_contents[index] = content;
    if (content)
        content->setPosition(m_current[static_cast<std::size_t>(index)]);
    showDeleteProgress(m_displayed[index]);
}

void SuperGridState::reset()
{
    if (m_repackTicker)
        m_repackTicker->stop();
    m_repackDone = nullptr;
    const auto n = static_cast<std::size_t>(m_displayed.size());
    m_sizes.assign(n, {});
    m_offsets.clear();
    m_from.clear();
    m_to.clear();
    m_current.assign(n, {});
    applyDisplacements();
    m_containerSize = {};
    m_targetIndex = -1;
    m_targetOffset = {};
    m_dragRect = {};
    m_hovered = -1;
    if (m_dragIndex != -1 || !m_dragSize.isNull()) {
        m_dragIndex = -1;
        m_dragSize = {};
        emit dragChanged();
    }
}

void SuperGridState::measure()
{
    const auto n = static_cast<std::size_t>(m_displayed.size());
    m_containerSize = m_grid ? m_grid->size() : QSizeF();
    m_sizes.assign(n, {});
    m_offsets.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        QQuickItem *slot = m_slots.value(static_cast<qsizetype>(i));
        if (!slot)
            continue;
        m_sizes[i] = slot->size();
        m_offsets[i] = m_grid ? m_grid->mapFromItem(slot, QPointF()) : slot->position();
    }
}

void SuperGridState::press(int index, QPointF scenePos)
{
    m_pressIndex = m_dropping || m_deleting ? -1 : index;
    m_pressScene = scenePos;
    m_lastScene = scenePos;
}

void SuperGridState::move(QPointF scenePos)
{
    if (m_dragIndex < 0) {
        if (m_pressIndex < 0 || scenePos == m_pressScene)
            return;
        m_lastScene = scenePos;
        startDrag(m_pressIndex);
        return;
    }
    m_dragRect.translate(0, scenePos.y() - m_lastScene.y());
    m_lastScene = scenePos;
    updateFloating();
    updateHover();
}

void SuperGridState::release(QPointF scenePos)
{
    m_pressIndex = -1;
    // A tap (edit mode keeps it from the item), or one while the last drop still springs.
    if (m_dragIndex < 0 || m_dropping)
        return;
    m_lastScene = scenePos;
    updateFloating();
    drop();
}

void SuperGridState::cancel()
{
    release(m_lastScene);
}

void SuperGridState::startDrag(int index)
{
    if (!m_grid || m_dropping || m_deleting || index >= m_displayed.size())
        return;
    reset();
    measure();
    const auto i = static_cast<std::size_t>(index);
    m_dragIndex = index;
    m_dragSize = m_sizes[i];
    m_targetIndex = index;
    m_targetOffset = m_offsets[i];
    m_startScene = m_grid->mapToScene(m_offsets[i]);
    m_dragRect = QRectF(m_startScene, m_sizes[i]);
    emit dragChanged();
    updateFloating();
    updateHover();
    m_autoScrollTimer.start();
}

void SuperGridState::updateFloating()
{
    if (!m_grid)
        return;
    // The copy keeps the pointer at the spot of the item where the drag started.
    m_floating = m_grid->mapFromScene(m_startScene + (m_lastScene - m_pressScene));
    emit floatingPositionChanged();
}

void SuperGridState::updateHover()
{
    if (!m_grid || m_dragIndex < 0)
        return;
    const QPointF pointer = m_grid->mapFromScene(m_lastScene);
    int hovered = -1;
    for (std::size_t j = 0; j < m_offsets.size(); ++j) {
        // The dragged item's own place offers nothing to drop on.
        if (static_cast<int>(j) == m_dragIndex)
            continue;
        if (QRectF(m_offsets[j] + m_current[j], m_sizes[j]).contains(pointer))
            hovered = static_cast<int>(j); // the later item lies on top
    }
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (hovered < 0)
        return; // leaving an item does not cancel its pending hover
    m_pendingHover = hovered;
    m_hoverTimer.start(Timings::current().forTag(FunctionTag::handleWill));
}

void SuperGridState::handleWill(int hovered)
{
    if (m_dragIndex == -1 || m_dragIndex >= static_cast<int>(m_offsets.size()))
        return;
    const auto it = std::find(m_order.begin(), m_order.end(), hovered);
    if (it == m_order.end())
        return;
    const int position = static_cast<int>(it - m_order.begin());
    if (position == m_targetIndex)
        return;
    m_order = GridOrder::move(m_order, m_targetIndex, position);
    m_targetIndex = position;
    repack({});
}

void SuperGridState::repack(std::function<void()> done)
{
    const std::size_t n = m_sizes.size();
    std::vector<QSizeF> sizes;
    sizes.reserve(m_order.size());
    for (int index : m_order)
        sizes.push_back(m_sizes[static_cast<std::size_t>(index)]);
    const std::vector<QPointF> places =
        SkylinePacker::pack(sizes, m_containerSize, m_crossAxisSpacing, m_mainAxisSpacing);
    m_current.resize(n);
    // Every item continues from where the previous re-packing has taken it.
    m_from = m_current;
    m_to = m_current;
    for (std::size_t q = 0; q < m_order.size(); ++q) {
        const auto index = static_cast<std::size_t>(m_order[q]);
        m_to[index] = places[q] - m_offsets[index];
    }
    if (m_targetIndex >= 0 && m_targetIndex < static_cast<int>(places.size()))
        m_targetOffset = places[static_cast<std::size_t>(m_targetIndex)];

    if (m_repackTicker)
        m_repackTicker->deleteLater();
    m_repackDone = std::move(done);
    auto *ticker = new FrameTicker(m_grid, Motion::instance()->property("gridRepack").toInt());
    m_repackTicker = ticker;
    connect(ticker, &FrameTicker::ticked, this, [this, ticker] {
        if (ticker != m_repackTicker)
            return;
        const qreal v = ticker->value();
        for (std::size_t i = 0; i < m_current.size() && i < m_to.size(); ++i)
            m_current[i] = m_from[i] + (m_to[i] - m_from[i]) * v;
        applyDisplacements();
        if (!ticker->isRunning()) {
            if (auto finished = std::exchange(m_repackDone, nullptr))
                finished();
        }
    });
    ticker->start();
}

void SuperGridState::applyDisplacements()
{
    for (qsizetype i = 0; i < m_contents.size(); ++i) {
        if (QQuickItem *content = m_contents[i]) {
            const auto index = static_cast<std::size_t>(i);
            content->setPosition(index < m_current.size() ? m_current[index] : QPointF());
        }
    }
}

void SuperGridState::drop()
{
    m_autoScrollTimer.stop();
    QList<GridItem *> next = m_displayed;
    if (m_targetIndex >= 0 && m_targetIndex < next.size())
        next.move(m_dragIndex, m_targetIndex);
    m_items = next;
    emit itemsChanged();
    m_hoverTimer.stop();
    m_pendingHover = -1;

    m_dropFrom = m_floating;
    m_dropping = true;
    emit droppingChanged();
    if (m_dropTicker)
        m_dropTicker->deleteLater();
    QEasingCurve spring;
    spring.setCustomType(&dropCurve);
    const int length = Motion::instance()->property("gridDrop").toInt();
    auto *ticker =
        new FrameTicker(m_grid, length > 0 ? length : dropSpring().settleMilliseconds(), spring);
    m_dropTicker = ticker;
    connect(ticker, &FrameTicker::ticked, this, [this, ticker, next] {
        if (ticker != m_dropTicker)
            return;
        m_floating = m_dropFrom + (m_targetOffset - m_dropFrom) * ticker->value();
        emit floatingPositionChanged();
        if (!ticker->isRunning())
            finishDrop(next);
    });
    ticker->start();
}

void SuperGridState::finishDrop(const QList<GridItem *> &next)
{
    m_dropping = false;
    emit droppingChanged();
    m_current.assign(m_current.size(), {});
    applyDisplacements();
    setDisplayed(next);
    reset();
    processQueue();
}

bool SuperGridState::idle() const
{
    return !m_deleting && !m_dropping && m_dragIndex < 0;
}

void SuperGridState::processQueue()
{
    while (!m_queue.empty() && idle()) {
        const Operation operation = m_queue.front();
        m_queue.pop_front();
        GridItem *item = operation.item;
        if (!item)
            continue;
        if (operation.kind == Operation::Kind::add) {
            setDisplayed(m_displayed + QList<GridItem *>{item});
            continue;
        }
        const auto index = m_displayed.indexOf(item);
        if (index < 0) {
            m_deleteProgress.remove(item);
            continue;
        }
        m_deleting = true;
        reset();
        measure();
        m_order.erase(std::find(m_order.begin(), m_order.end(), static_cast<int>(index)));
        repack([this, item] {
            QList<GridItem *> next = m_displayed;
            next.removeAll(item);
            m_deleteProgress.remove(item);
            if (auto ticker = m_fading.take(item))
                ticker->deleteLater();
            item->setParentItem(nullptr);
            m_deleting = false;
            setDisplayed(next);
            reset();
            processQueue();
        });
        return;
    }
}

void SuperGridState::remove(GridItem *item)
{
    if (!m_grid || !item || !m_displayed.contains(item) || m_deleteProgress.contains(item))
        return;
    m_deleteProgress.insert(item, 0);
    auto *ticker = new FrameTicker(m_grid, Motion::instance()->property("gridDelete").toInt(),
                                   bezier(Motion::easeIn()));
    m_fading.insert(item, ticker);
    const QPointer<GridItem> guarded(item);
    connect(ticker, &FrameTicker::ticked, this, [this, ticker, guarded] {
        if (!guarded)
            return;
        m_deleteProgress[guarded] = ticker->value();
        showDeleteProgress(guarded);
        if (!ticker->isRunning()) {
            m_queue.push_back({Operation::Kind::remove, guarded});
            processQueue();
        }
    });
    showDeleteProgress(item);
    ticker->start();
}

void SuperGridState::showDeleteProgress(GridItem *item)
{
    const auto index = m_displayed.indexOf(item);
    QQuickItem *slot = index >= 0 ? m_slots.value(index) : nullptr;
    if (slot)
        slot->setProperty("deleteProgress", m_deleteProgress.value(item, -1));
}

QQuickItem *SuperGridState::enclosingFlickable() const
{
    for (QQuickItem *item = m_grid ? m_grid->parentItem() : nullptr; item;
         item = item->parentItem()) {
        if (item->inherits("QQuickFlickable"))
            return item;
    }
    return nullptr;
}

void SuperGridState::autoScroll()
{
    QQuickItem *flickable = enclosingFlickable();
    if (m_dragIndex < 0 || !flickable) {
        m_autoScrollTimer.stop();
        return;
    }
    const QRectF view(flickable->mapToScene(QPointF()), flickable->size());
    const double y = flickable->property("contentY").toDouble();
    const double minY = flickable->property("originY").toDouble();
    const double maxY = std::max(minY, minY + flickable->property("contentHeight").toDouble() -
                                           flickable->height());
    double target = y;
    if (m_dragRect.top() < view.top() && y > minY)
        target = std::max(minY, y - std::max(view.top() - m_dragRect.top(), kOverDragMin));
    else if (m_dragRect.bottom() > view.bottom() && y < maxY)
        target = std::min(maxY, y + std::max(m_dragRect.bottom() - view.bottom(), kOverDragMin));
    if (std::abs(target - y) < 1)
        return;
    flickable->setProperty("contentY", target);
    updateFloating();
    updateHover();
}
