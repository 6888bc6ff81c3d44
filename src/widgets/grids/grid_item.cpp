#include "widgets/grids/grid_item.h"

#include <algorithm>

GridItem::GridItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void GridItem::setCrossAxisCellCount(int count)
{
    if (m_crossAxisCellCount == count)
        return;
    m_crossAxisCellCount = count;
    emit crossAxisCellCountChanged();
    emit spansChanged();
}

void GridItem::setMainAxisCellCount(int count)
{
    if (m_mainAxisCellCount == count)
        return;
    m_mainAxisCellCount = count;
    emit mainAxisCellCountChanged();
    emit spansChanged();
    layoutContent();
}

void GridItem::setDeletable(bool deletable)
{
    if (m_deletable == deletable)
        return;
    m_deletable = deletable;
    emit deletableChanged();
}

void GridItem::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    emit labelChanged();
}

void GridItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        connect(value.item, &QQuickItem::implicitHeightChanged, this, &GridItem::layoutContent);
        layoutContent();
    } else if (change == ItemChildRemovedChange) {
        disconnect(value.item, &QQuickItem::implicitHeightChanged, this, &GridItem::layoutContent);
        layoutContent();
    }
    QQuickItem::itemChange(change, value);
}

void GridItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        layoutContent();
}

void GridItem::layoutContent()
{
    qreal contentHeight = 0;
    for (QQuickItem *child : childItems()) {
        child->setWidth(width());
        child->setHeight(hasFixedHeight() ? height() : child->implicitHeight());
        contentHeight = std::max(contentHeight, child->implicitHeight());
    }
    setImplicitHeight(contentHeight);
}
