/*
 * Paints a faint rounded rectangle over the whole item and the thumb on top, inset by the outline
 * width, so just the rim of the first shows around an opaque thumb.
 */
#include "widgets/inputs/segment_thumb.h"

#include <QPainter>
#include <QPainterPath>

SegmentThumb::SegmentThumb(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAntialiasing(true);
}

void SegmentThumb::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void SegmentThumb::paintItem(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QRectF outer(0, 0, width(), height());
    const QRectF thumb = outer.adjusted(kOutline, kOutline, -kOutline, -kOutline);
    // `fromRgba` keeps the alpha, here 10 of 255; building a QColor directly from the number would
    // make it opaque.
    painter->setBrush(QColor::fromRgba(0x0A000000));
    painter->drawRoundedRect(outer, kRadius + kOutline, kRadius + kOutline);
    painter->setBrush(m_color);
    painter->drawRoundedRect(thumb, kRadius, kRadius);
}
