#pragma once

#include <QQuickItem>

// The base of this tree's items that make their own scene graph nodes. Qt Quick calls
// updatePaintNode() while it synchronises the window's scene graph, a phase the leak check
// leaves out for Qt Quick's own allocations; what an item allocates in updateNode() is checked
// as everywhere else (as PaintedItem does for paint()).
class NodeItem : public QQuickItem {
    Q_OBJECT

public:
    using QQuickItem::QQuickItem;

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) final;
    // What updatePaintNode() would do: the item's node, made or brought up to date.
    virtual QSGNode *updateNode(QSGNode *oldNode, UpdatePaintNodeData *data) = 0;
};
