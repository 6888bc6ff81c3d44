#pragma once

#include "widgets/painted_item.h"

#include <QColor>

// The thumb of a segmented control: a rounded rectangle of the thumb colour with a faint
// outline. The item is placed half a pixel around the thumb so the outline fits.
class SegmentThumb : public PaintedItem {
    Q_OBJECT

public:
    static constexpr qreal kOutline = 0.5;
    static constexpr qreal kRadius = 8.0;

    explicit SegmentThumb(QQuickItem *parent);

    void setColor(const QColor &color);

protected:
    void paintItem(QPainter *painter) override;

private:
    QColor m_color;
};
