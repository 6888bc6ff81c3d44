/*
 * Holds a leak check scope open until updateNode() has returned.
 */
#include "widgets/node_item.h"

#include "common/base/leak_check.h"

QSGNode *NodeItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    const LeakCheck::Checked checked;
    return updateNode(oldNode, data);
}
