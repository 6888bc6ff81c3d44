// Not covered: Qt Quick calls its updatePaintNode() while the leak check is paused.
class Uncovered : public QQuickItem {
protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
};
