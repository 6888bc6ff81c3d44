/*
 * Stateless arithmetic behind the two charts. For a line, renderPoints() scales a series to the
 * unit square, interpolate() blends two scaled series and path() turns the result into a curve in
 * pixels. For a donut, drawn() gives the slices at a moment of the transition, ring() fits the
 * circle into the box and arcs() shares that circle out among the slices.
 */
#include "widgets/charts/chart_math.h"

#include <cmath>
#include <numbers>
#include <optional>

QList<QPointF> LineChartMath::renderPoints(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return {};
    double minX = points.first().x();
    double maxX = minX;
    double minY = points.first().y();
    double maxY = minY;
    for (const QPointF &p : points) {
        // A NaN never replaces a bound: both comparisons are false.
        if (p.x() > maxX)
            maxX = p.x();
        if (p.x() < minX)
            minX = p.x();
        if (p.y() > maxY)
            maxY = p.y();
        if (p.y() < minY)
            minY = p.y();
    }
    const auto scale = [](double value, double low, double high) {
        // Equal bounds give 0/0, a NaN that becomes 0 below. Values 2, 4 and 6 scale to 0, 0.5 and
        // 1.
        const double scaled = (value - low) / (high - low);
        return std::isnan(scaled) ? 0.0 : scaled;
    };
    QList<QPointF> scaled;
    scaled.reserve(points.size());
    for (const QPointF &p : points)
        scaled.append({scale(p.x(), minX, maxX), scale(p.y(), minY, maxY)});
    return scaled;
}

QPainterPath LineChartMath::path(const QList<QPointF> &scaled, QSizeF size)
{
    QPainterPath path;
    if (scaled.isEmpty())
        return path;
    const double w = size.width();
    const double h = size.height();
    const auto at = [w, h](QPointF p) { return QPointF(p.x() * w, (1 - p.y()) * h); };
    path.moveTo(at(scaled.first()));
    // Each inner point is a control point and each segment ends midway to the next point, so
    // neighbouring segments meet without a corner. For A, B, C, D the curve bends by B to the
    // middle of BC, then by C to the middle of CD, and the line below reaches D. One or two points
    // skip the loop.
    for (qsizetype i = 1; i + 1 < scaled.size(); ++i)
        path.quadTo(at(scaled[i]), at((scaled[i] + scaled[i + 1]) / 2));
    path.lineTo(at(scaled.last()));
    return path;
}

QList<QPointF> LineChartMath::interpolate(const QList<QPointF> &earlier,
                                          const QList<QPointF> &current, double progress)
{
    QList<QPointF> points;
    points.reserve(current.size());
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (i >= earlier.size()) {
            points.append(current[i]);
            continue;
        }
        points.append(earlier[i] + (current[i] - earlier[i]) * progress);
    }
    return points;
}

double DonutChartMath::level(double value)
{
    // 0.1 gives 0, 1 gives 1 and 100 gives 3; smaller values and NaN give 0.
    return value >= 0.1 ? std::log(value) / std::numbers::ln10 + 1 : 0;
}

double DonutChartMath::expTransform(double level)
{
    // Undoes level(), except that level 0 becomes 0 and not 0.1.
    return level <= 0 ? 0 : std::pow(10.0, level - 1);
}

QList<DonutChartMath::Slice>
DonutChartMath::interpolated(const QList<Slice> &old, const QList<Slice> &current, double progress)
{
    QList<Slice> slices;
    slices.reserve(current.size());
    for (qsizetype i = 0; i < current.size(); ++i) {
        const double from = level(old.value(i).value);
        // Halfway from 1 to 100 the level is 2, between 1 and 3, which is the value 10, drawn as
        // 11.
        const double l = from + (level(current[i].value) - from) * progress;
        slices.append({expTransform(l) + 1, current[i].color});
    }
    return slices;
}

QList<DonutChartMath::Slice> DonutChartMath::drawn(const QList<Slice> &old,
                                                   const QList<Slice> &current, double progress)
{
    return old.size() == current.size() ? interpolated(old, current, progress) : current;
}

std::optional<DonutChartMath::Ring> DonutChartMath::ring(QSizeF size, double strokeWidth)
{
    const double r = std::min(size.width(), size.height()) / 2;
    const double diameter = 2 * (r - strokeWidth / 2);
    // The gap is the angle of a chord as long as the stroke is wide; without room for such a
    // chord there is no ring to draw.
    if (!(strokeWidth > 0) || !(diameter > strokeWidth))
        return std::nullopt;
    // The diameter check above keeps the asin argument below 1. Round caps would just touch across
    // a chord of one stroke width, and the factor 1.2 leaves space between them. A 100 by 80 box
    // with stroke 10 gives diameter 70 and a gap of about 0.34.
    return Ring{{size.width() / 2, size.height() / 2},
                diameter,
                2 * std::asin(strokeWidth / diameter) * 1.2};
}

QList<DonutChartMath::Arc> DonutChartMath::arcs(const QList<Slice> &slices, double gap)
{
    double total = 0;
    for (const Slice &slice : slices)
        total += slice.value;
    if (!(total > 0) || !std::isfinite(total))
        return {};
    const double n = static_cast<double>(slices.size());
    // Gaps are taken off the full turn first. Slices 1 and 3 with a gap of 0.34 share about 5.60
    // radians as 1.40 and 4.20. If the gaps use up the turn, no sweep is positive and no arc
    // results.
    const double available = 2 * std::numbers::pi - n * gap;
    double angle = -std::numbers::pi / 2 + gap / 2;
    QList<Arc> arcs;
    for (const Slice &slice : slices) {
        const double sweep = slice.value / total * available;
        // A skipped slice does not advance the angle, so its gap is left over at the end of the
        // ring.
        if (!(sweep > 0))
            continue;
        arcs.append({angle, sweep, slice.color});
        angle += sweep + gap;
    }
    return arcs;
}
