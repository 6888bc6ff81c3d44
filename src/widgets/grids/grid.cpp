#include "widgets/grids/grid.h"

#include "widgets/grids/grid_item.h"
#include "widgets/grids/grid_placement.h"

Grid::Grid(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void Grid::setCrossAxisCount(int count)
{
    if (m_crossAxisCount == count)
        return;
    m_crossAxisCount = count;
    emit crossAxisCountChanged();
    polish();
}

// Reals compare with != so that a NaN always counts as a change.
void Grid::setMainAxisSpacing(qreal spacing)
{
    if (!(m_mainAxisSpacing != spacing))
        return;
    m_mainAxisSpacing = spacing;
    emit mainAxisSpacingChanged();
    polish();
}

void Grid::setCrossAxisSpacing(qreal spacing)
{
    if (!(m_crossAxisSpacing != spacing))
        return;
    m_crossAxisSpacing = spacing;
    emit crossAxisSpacingChanged();
    polish();
}

QList<QQuickItem *> Grid::gridChildren() const
{
    QList<QQuickItem *> children;
    for (QQuickItem *child : childItems()) {
        // A Repeater is a child item of its own that places its delegates beside it.
        if (!child->inherits("QQuickRepeater"))
            children.append(child);
    }
    return children;
}

void Grid::forceLayout()
{
    layout();
}

void Grid::updatePolish()
{
    layout();
}

void Grid::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        connect(value.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        if (auto *item = qobject_cast<GridItem *>(value.item))
            connect(item, &GridItem::spansChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void Grid::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
    else if (newGeometry.height() != oldGeometry.height())
        updateOverflow();
}

void Grid::updateOverflow()
{
    const bool overflow = height() != m_naturalHeight;
    if (overflow == m_hasOverflow)
        return;
    m_hasOverflow = overflow;
    setClip(overflow);
    emit hasOverflowChanged();
}

void Grid::layout()
{
    ++m_layoutCount;
    const QList<QQuickItem *> children = gridChildren();
    const int count = std::max(m_crossAxisCount, 1);
    const double cell = GridPlacement::cellExtent(width(), count, m_crossAxisSpacing);
    std::vector<GridPlacement::Item> items;
    items.reserve(children.size());
    for (QQuickItem *child : children) {
        GridPlacement::Item item;
        if (auto *gridItem = qobject_cast<GridItem *>(child)) {
            item.crossAxisCellCount = gridItem->crossAxisCellCount();
            if (gridItem->hasFixedHeight())
                item.mainAxisCellCount = gridItem->mainAxisCellCount();
        }
        if (!item.mainAxisCellCount) {
            // The content's height at the item's width.
            const int span = std::clamp(item.crossAxisCellCount, 1, count);
            child->setWidth(std::max(0.0, span * cell - m_crossAxisSpacing));
            item.contentHeight = child->implicitHeight();
        }
        items.push_back(item);
    }
    const GridPlacement::Result result = GridPlacement::layout(
        width(), m_crossAxisCount, m_crossAxisSpacing, m_mainAxisSpacing, items);
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QRectF &rect = result.rects[static_cast<std::size_t>(i)];
        children[i]->setPosition(rect.topLeft());
        children[i]->setSize({std::max(0.0, rect.width()), std::max(0.0, rect.height())});
    }
    m_naturalHeight = result.naturalHeight;
    setImplicitHeight(std::max(0.0, m_naturalHeight));
    updateOverflow();
}
