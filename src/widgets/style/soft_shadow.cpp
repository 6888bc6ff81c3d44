/*
 * Paints a shadow by stacking translucent rounded rectangles rather than by blurring. The setters
 * skip values that change nothing, then emit and schedule a repaint; paintItem() insets the item
 * by the blur to find the casting surface and fills ever smaller shapes over one another, with
 * opacities from WidgetMath.
 */
#include "widgets/style/soft_shadow.h"

#include "widgets/style/widget_math.h"

#include <QPainter>
#include <QPainterPath>

SoftShadow::SoftShadow(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void SoftShadow::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void SoftShadow::setBlur(int blur)
{
    if (blur == m_blur || blur < 0)
        return;
    m_blur = blur;
    emit blurChanged();
    update();
}

void SoftShadow::paintItem(QPainter *painter)
{
    // The item must exceed twice the blur in both directions: with blur 12, an item 24 wide leaves
    // a width of 0 and nothing is painted.
    const QRectF shape = boundingRect().adjusted(m_blur, m_blur, -m_blur, -m_blur);
    if (shape.isEmpty() || m_color.alpha() == 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const std::vector<double> steps = WidgetMath::softShadowSteps(m_color.alphaF(), m_blur);
    int grown = m_blur;
    for (const double opacity : steps) {
        QColor fill = m_color;
        fill.setAlphaF(float(opacity));
        // The radius grows with the rectangle, so the corners of all layers share one centre.
        const qreal radius = m_cornerRadius + grown;
        QPainterPath path;
        path.addRoundedRect(shape.adjusted(-grown, -grown, grown, grown), radius, radius);
        painter->fillPath(path, fill);
        --grown;
    }
}
