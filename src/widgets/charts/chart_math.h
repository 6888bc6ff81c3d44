#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <optional>

// Arithmetic of the line chart: a series scaled to the unit square and the smooth path
// through it.
class LineChartMath {
public:
    // The curve sits in the top 70 % of the box, so the smallest value lies at 0.7 of the
    // height; the area fill reaches this far below the box.
    static constexpr double kCurveHeight = 0.7;
    static constexpr double kAreaOverhang = 4;

    // Each point scaled to 0..1 on both axes by the series' minimum and maximum; an axis on
    // which every value is equal (or which starts with NaN) scales to 0.
    static QList<QPointF> renderPoints(const QList<QPointF> &points);
    // Quadratic segments through the midpoints of the scaled points, larger values higher,
    // ending with a straight segment to the last point. Empty for no points.
    static QPainterPath path(const QList<QPointF> &scaled, QSizeF size);
    // Each current point moved from the earlier series' point at the same index by
    // `progress`; an index the earlier series lacks takes the current point.
    static QList<QPointF> interpolate(const QList<QPointF> &earlier, const QList<QPointF> &current,
                                      double progress);
};

// Arithmetic of the donut chart: the values drawn during a transition and the ring's arcs.
class DonutChartMath {
public:
    static constexpr double kStrokeWidth = 10; // before the text scale

    struct Slice {
        double value = 0;
        QColor color;
        bool operator==(const Slice &) const = default;
    };
    struct Arc {
        double start = 0; // radians, clockwise from three o'clock on screen
        double sweep = 0;
        QColor color;
        bool operator==(const Arc &) const = default;
    };
    struct Ring {
        QPointF centre;
        double diameter = 0; // of the stroke's centre circle
        double gap = 0;      // radians between neighbouring slices
    };

    // A value's place on a logarithmic scale: log10(v) + 1 from 0.1 up, else 0.
    static double level(double value);
    static double expTransform(double level);
    // While the slice count stays the same: each slice moves on the logarithmic scale from
    // its old value and is drawn one larger, so no slice vanishes.
    static QList<Slice> interpolated(const QList<Slice> &old, const QList<Slice> &current,
                                     double progress);
    // What is drawn at `progress`: the interpolated slices, or the current ones unchanged
    // when the slice count changed.
    static QList<Slice> drawn(const QList<Slice> &old, const QList<Slice> &current,
                              double progress);
    // The ring in a box of `size` for a stroke `strokeWidth` wide; none when the box is too
    // small to hold the stroke (then nothing is drawn).
    static std::optional<Ring> ring(QSizeF size, double strokeWidth);
    // The arcs of `slices` with `gap` between neighbours, starting half a gap past twelve
    // o'clock. Slices of no size are skipped but keep their gap; nothing for no total.
    static QList<Arc> arcs(const QList<Slice> &slices, double gap);
};
