/*
 * Paints a series as a smooth line over a gradient area. setPoints() keeps the series it replaces,
 * and while the animation runs paintItem() blends the two. Each is scaled by its own bounds first,
 * so a move shows a change of shape, not of magnitude. draw() is static and takes points already
 * scaled, so it can paint without an item.
 */
#include "widgets/charts/line_chart.h"

#include "widgets/charts/chart_math.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

LineChart::LineChart(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAntialiasing(true);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setDuration(0);
    // Only a repaint is requested; paintItem() reads the animation's current value itself.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void LineChart::setPoints(const QList<QPointF> &points)
{
    if (m_points == points)
        return;
    // Saved before it is overwritten. A change in mid-move therefore starts from the whole
    // previous series, not from the blend on screen.
    m_earlier = m_points;
    m_points = points;
    m_transition.stop();
    // The first series has nothing to grow out of and shows at once.
    if (m_transition.duration() > 0 && !m_earlier.isEmpty())
        m_transition.start();
    emit pointsChanged();
    update();
}

void LineChart::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void LineChart::setDuration(int duration)
{
    if (m_transition.duration() == duration || duration < 0)
        return;
    m_transition.setDuration(duration);
    emit durationChanged();
}

void LineChart::setBottomCornerRadius(qreal radius)
{
    if (qFuzzyCompare(m_bottomCornerRadius, radius) || radius < 0)
        return;
    m_bottomCornerRadius = radius;
    emit bottomCornerRadiusChanged();
    update();
}

void LineChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The area fill reaches below the box; the painted surface takes it in.
    setContentsSize(QSize(qCeil(newGeometry.width()),
                          qCeil(newGeometry.height() + LineChartMath::kAreaOverhang)));
}

void LineChart::paintItem(QPainter *painter)
{
    QList<QPointF> scaled = LineChartMath::renderPoints(m_points);
    // Once the animation stops, the current series is drawn alone, which matches a blend at
    // progress 1.
    if (m_transition.state() == QAbstractAnimation::Running) {
        scaled = LineChartMath::interpolate(LineChartMath::renderPoints(m_earlier), scaled,
                                            m_transition.currentValue().toDouble());
    }
    draw(*painter, size(), scaled, m_color, m_bottomCornerRadius);
}

void LineChart::draw(QPainter &painter, QSizeF size, const QList<QPointF> &scaled,
                     const QColor &color, qreal bottomCornerRadius)
{
    const double w = size.width();
    const double h = size.height();
    if (scaled.isEmpty() || !(w > 0) || !(h > 0))
        return;
    // With a height of 100 the line spans 0 to 70 and the area below it reaches down to 104.
    const QPainterPath line = LineChartMath::path(scaled, {w, h * LineChartMath::kCurveHeight});
    const double bottom = h + LineChartMath::kAreaOverhang;

    // The line is extended down to the bottom edge and back. The sides are vertical when the
    // scaled series starts at x 0 and ends at x 1, as it does for ascending, differing x values.
    QPainterPath area = line;
    area.lineTo(w, bottom);
    area.lineTo(0, bottom);
    area.closeSubpath();
    QLinearGradient fill(w / 2, 0, w / 2, bottom);
    QColor top = color;
    // The fill fades from about 38 % opacity at the top to about 6 % at the bottom.
    top.setAlpha(97);
    QColor low = color;
    low.setAlpha(15);
    fill.setColorAt(0, top);
    fill.setColorAt(1, low);

    QPen pen(color, 2.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without rounding nothing is cut, so the area keeps its overhang below the box.
    if (bottomCornerRadius <= 0) {
        painter.fillPath(area, fill);
        painter.strokePath(line, pen);
        return;
    }
    // Cut to the box with its bottom corners rounded (the top edge stays square). The shapes
    // are intersected rather than clipped, so the rounded edge stays anti-aliased.
    QPainterPath box;
    // The rectangle starts one radius above the box, which puts its rounded top corners outside.
    // With radius 12 and height 100 it spans -12 to 100.
    box.addRoundedRect(QRectF(0, -bottomCornerRadius, w, h + bottomCornerRadius),
                       bottomCornerRadius, bottomCornerRadius);
    // Intersection works on filled shapes, so the line is first turned into the outline of its
    // stroke and then filled with the line's colour.
    QPainterPathStroker stroker(pen);
    painter.fillPath(area.intersected(box), fill);
    painter.fillPath(stroker.createStroke(line).intersected(box), color);
}
