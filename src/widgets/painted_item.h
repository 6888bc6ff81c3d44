#pragma once

#include <QQuickPaintedItem>

// The base of this tree's painted items. Qt Quick calls paint() while it synchronises the
// window's scene graph, a phase the leak check leaves out for Qt Quick's own allocations; what
// an item allocates in paintItem() is checked as everywhere else.
class PaintedItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    using QQuickPaintedItem::QQuickPaintedItem;

    void paint(QPainter *painter) final;

protected:
    virtual void paintItem(QPainter *painter) = 0;
};
