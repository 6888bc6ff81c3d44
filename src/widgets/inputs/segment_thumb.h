#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// The thumb of a segmented control: a rounded rectangle of the thumb colour with a faint
// outline. The item is placed half a pixel around the thumb so the outline fits.
class SegmentThumb : public QQuickPaintedItem {
    Q_OBJECT

public:
    static constexpr qreal kOutline = 0.5;
    static constexpr qreal kRadius = 8.0;

    explicit SegmentThumb(QQuickItem *parent);

    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

private:
    QColor m_color;
};
