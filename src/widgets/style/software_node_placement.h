#pragma once

#include "widgets/node_item.h"

#include <QMetaObject>
#include <QtQml/qqmlregistration.h>

#include <atomic>

class QSGNode;

// Where Qt Quick draws in software, brings the renderer's idea of where every node lies up to
// date before a frame is drawn whenever the scene has changed shape: a node added or removed,
// or a node's opacity gone from none to some or back. After such a change the software renderer
// can place what it then draws by less than its parents say: the Material style's ripple shows
// its hover, focus and press layers in the window's top-left corner (a dark patch there while
// the control under the pointer stays unmarked). Marking the scene's nodes moved makes the
// renderer walk the whole scene again and place every node where its parents say; a frame whose
// scene kept its shape (a moving or fading item) costs a look at each node and no more. Invisible,
// and does nothing where Qt Quick draws through a graphics API. Every ThemedApplicationWindow has
// one.
class SoftwareNodePlacement : public NodeItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SoftwareNodePlacement(QQuickItem *parent = nullptr);
    ~SoftwareNodePlacement() override;

protected:
    QSGNode *updateNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void releaseResources() override;

private:
    void watch(QQuickWindow *window);
    // Run on the thread that renders, between the scene's update and its drawing.
    void placeNodes();
    // What tells the scene's shape apart: every node, and whether each opacity shows anything.
    static quint64 shapeOf(const QSGNode *root);

    // This item's own node: the way up to the scene's root. Touched only while the scene is
    // updated or drawn.
    std::atomic<QSGNode *> m_node = nullptr;
    // The shape of the scene when the last frame was drawn.
    quint64 m_shape = 0;
    QMetaObject::Connection m_beforeRendering;
};
