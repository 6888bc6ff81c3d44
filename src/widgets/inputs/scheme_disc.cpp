/*
 * Clips to an ellipse filling the item and paints three rectangles under it, repainting when a
 * colour changes.
 */
#include "widgets/inputs/scheme_disc.h"

#include <QPainter>
#include <QPainterPath>

SchemeDisc::SchemeDisc(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(72, 72);
    // The colours are MEMBER properties without setters of their own, so their shared notify
    // signal is the place to ask for a repaint.
    connect(this, &SchemeDisc::colorsChanged, this, [this] { update(); });
}

void SchemeDisc::paintItem(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, width(), height()));
    painter->setClipPath(circle);
    const qreal half = width() / 2;
    painter->fillRect(QRectF(0, 0, half, height()), m_primary);
    painter->fillRect(QRectF(half, 0, width() - half, height() / 2), m_secondary);
    painter->fillRect(QRectF(half, height() / 2, width() - half, height() / 2), m_tertiary);
}
