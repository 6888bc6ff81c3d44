/*
 * Shows a list of slices as a ring and animates from one list to the next. setSliceList() keeps
 * the outgoing and the new list, the animation moves m_progress from 0 to 1, and each step asks
 * for a repaint. paintItem() then works out the slices and arcs anew through DonutChartMath. Lists
 * set before componentComplete() show at rest; later ones start a move.
 */
#include "widgets/charts/donut_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>

DonutChart::DonutChart(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAntialiasing(true);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    m_transition.setDuration(300);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Kept in a member so that setSliceList() can also set the progress while no animation
        // runs.
        m_progress = value.toDouble();
        update();
    });
}

QVariantList DonutChart::slices() const
{
    QVariantList list;
    for (const Slice &slice : m_current)
        list.append(QVariantMap{{QStringLiteral("value"), slice.value},
                                {QStringLiteral("color"), slice.color}});
    return list;
}

void DonutChart::setSlices(const QVariantList &slices)
{
    QList<Slice> list;
    for (const QVariant &entry : slices) {
        const QVariantMap map = entry.toMap();
        list.append({map.value(QStringLiteral("value")).toDouble(),
                     map.value(QStringLiteral("color")).value<QColor>()});
    }
    setSliceList(list);
}

void DonutChart::setSliceList(const QList<Slice> &slices)
{
    // A new list always starts a move from the list shown before it, even a move that is
    // still under way.
    m_old = m_completed ? m_current : slices;
    // Must follow the line above, which saves the list replaced here.
    m_current = slices;
    // start() does nothing on a running animation, so a move under way has to be stopped before a
    // new one can begin from 0.
    m_transition.stop();
    if (!m_completed) {
        m_progress = 0; // at rest: both lists are the same
    } else if (m_transition.duration() == 0) {
        // With no duration the new list shows in its final state without the animation.
        m_progress = 1;
    } else {
        m_progress = 0;
        m_transition.start();
    }
    emit slicesChanged();
    update();
}

void DonutChart::setDuration(int duration)
{
    if (m_transition.duration() == duration || duration < 0)
        return;
    m_transition.setDuration(duration);
    emit durationChanged();
}

void DonutChart::setStrokeWidth(qreal width)
{
    if (!(m_strokeWidth != width))
        return;
    m_strokeWidth = width;
    emit strokeWidthChanged();
    update();
}

void DonutChart::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_completed = true;
}

QList<DonutChart::Slice> DonutChart::drawnSlices() const
{
    return DonutChartMath::drawn(m_old, m_current, m_progress);
}

void DonutChart::paintItem(QPainter *painter)
{
    const auto ring = DonutChartMath::ring(size(), m_strokeWidth);
    if (!ring)
        return;
    const QList<DonutChartMath::Arc> arcs = DonutChartMath::arcs(drawnSlices(), ring->gap);
    const double d = ring->diameter;
    // The box bounds the middle of the stroke, which reaches half its width further out. In a 100
    // by 80 item with stroke 10 it runs from (15, 5) to (85, 75), so the ring touches the top and
    // bottom edges.
    const QRectF box(ring->centre - QPointF(d / 2, d / 2), QSizeF(d, d));
    painter->setRenderHint(QPainter::Antialiasing);
    for (const auto &arc : arcs) {
        // Qt counts angles in degrees anticlockwise; the arcs run clockwise on screen.
        const double start = -arc.start * 180 / std::numbers::pi;
        // A quarter turn from twelve o'clock, start -π/2 and sweep π/2, becomes 90 and -90
        // degrees.
        const double sweep = -arc.sweep * 180 / std::numbers::pi;
        QPainterPath path;
        // Without this move, arcTo() would first draw a line from the path's origin to the start
        // of the arc.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        QPen pen(arc.color, m_strokeWidth);
        // The caps extend half a stroke width past each end, into the gap that ring() sized for
        // them.
        pen.setCapStyle(Qt::RoundCap);
        painter->strokePath(path, pen);
    }
}
