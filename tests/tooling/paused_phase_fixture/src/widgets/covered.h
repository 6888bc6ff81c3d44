// Covered: its node is made through NodeItem, its painting through PaintedItem.
class Covered : public NodeItem {
protected:
    QSGNode *updateNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
};
class CoveredPainting : public PaintedItem {
protected:
    void paintItem(QPainter *painter) override;
};
