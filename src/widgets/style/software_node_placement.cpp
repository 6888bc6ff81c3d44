/*
 * Makes the software renderer walk the scene again when the set of visible nodes changes. watch()
 * hooks a window's beforeRendering signal, updateNode() supplies an empty node as a foothold in
 * the scene graph, and placeNodes() climbs from it to the root, hashes the tree and marks the
 * root's children when the hash differs from the last one.
 */
#include "widgets/style/software_node_placement.h"

#include <QQuickWindow>
#include <QSGNode>
#include <QSGRendererInterface>
#include <QVarLengthArray>

SoftwareNodePlacement::SoftwareNodePlacement(QQuickItem *parent)
    : NodeItem(parent)
{
    setFlag(ItemHasContents);
    watch(window());
}

SoftwareNodePlacement::~SoftwareNodePlacement()
{
    disconnect(m_beforeRendering);
}

void SoftwareNodePlacement::watch(QQuickWindow *window)
{
    disconnect(m_beforeRendering);
    m_node = nullptr;
    if (!window)
        return;
    const QSGRendererInterface *renderer = window->rendererInterface();
    const bool software = renderer ? renderer->graphicsApi() == QSGRendererInterface::Software
                                   : QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
    if (!software)
        return;
    // The direct connection runs placeNodes() on the emitting thread, before the frame is drawn; a
    // queued call would come too late for that frame.
    m_beforeRendering = connect(
        window, &QQuickWindow::beforeRendering, this, [this] { placeNodes(); },
        Qt::DirectConnection);
    // Requests updateNode(), which sets m_node again; until then placeNodes() returns early.
    update();
}

QSGNode *SoftwareNodePlacement::updateNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // A plain node with nothing under it: it draws nothing.
    QSGNode *node = oldNode ? oldNode : new QSGNode;
    m_node = node;
    return node;
}

void SoftwareNodePlacement::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The window is null when the item leaves its scene; watch() then just drops the old
    // connection and node.
    if (change == ItemSceneChange)
        watch(value.window);
    NodeItem::itemChange(change, value);
}

void SoftwareNodePlacement::releaseResources()
{
    // The scene graph deletes the node itself, so the pointer must not outlive this call.
    m_node = nullptr;
}

quint64 SoftwareNodePlacement::shapeOf(const QSGNode *root)
{
    // FNV-1a over the nodes in order.
    constexpr quint64 kPrime = 1099511628211ULL;
    quint64 shape = 14695981039346656037ULL;
    QVarLengthArray<const QSGNode *, 64> pending{root};
    while (!pending.isEmpty()) {
        const QSGNode *node = pending.back();
        pending.removeLast();
        shape = (shape ^ quintptr(node)) * kPrime;
        // Only zero against non-zero counts: a fade from 0.3 to 0.7 keeps the hash, while 0 to 0.1
        // changes it.
        if (node->type() == QSGNode::OpacityNodeType)
            shape = (shape ^ (static_cast<const QSGOpacityNode *>(node)->opacity() > 0 ? 2 : 1)) *
                    kPrime;
        for (const QSGNode *child = node->firstChild(); child; child = child->nextSibling())
            pending.append(child);
    }
    return shape;
}

void SoftwareNodePlacement::placeNodes()
{
    QSGNode *root = m_node;
    if (!root)
        return;
    while (root->parent())
        root = root->parent();
    const quint64 shape = shapeOf(root);
    if (shape == m_shape)
        return;
    m_shape = shape;
    // A change marked on the root itself reaches no renderer: each of its children is marked.
    // The matrices are unchanged; marking them makes the renderer walk the scene again.
    for (QSGNode *child = root->firstChild(); child; child = child->nextSibling())
        child->markDirty(QSGNode::DirtyMatrix);
}
