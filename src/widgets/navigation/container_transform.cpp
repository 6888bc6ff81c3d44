/*
 * Computes opacity, colour blend and rectangle for a moving surface from the route's value and the
 * last two statuses. setStatus() records the statuses, useFlipped() derives the direction from
 * them, and each value method then picks the plain or the flipped tweens. The sequences are
 * function-local statics, built on first use and shared by all instances.
 */
#include "widgets/navigation/container_transform.h"

#include "widgets/style/motion.h"

#include <algorithm>

TweenSequence::TweenSequence(QList<Tween> tweens)
    : m_tweens(std::move(tweens))
{
    for (const Tween &tween : std::as_const(m_tweens))
        m_total += tween.weight;
}

double TweenSequence::at(double t) const
{
    if (m_tweens.isEmpty() || !(m_total > 0))
        return 0;
    t = std::clamp(t, 0.0, 1.0);
    if (t >= 1)
        return m_tweens.last().end;
    double start = 0;
    for (const Tween &tween : m_tweens) {
        const double end = start + tween.weight / m_total;
        // With weights 0.2, 0.2 and 0.6, t = 0.3 falls in the second tween (0.2 to 0.4), halfway
        // through, so 0 to 1 gives 0.5. A tween of zero weight is passed over, which keeps the
        // division below from dividing by zero.
        if (t < end) {
            const double local = (t - start) / (end - start);
            return tween.begin + (tween.end - tween.begin) * local;
        }
        start = end;
    }
    // Reached when rounding leaves the summed end slightly below 1.
    return m_tweens.last().end;
}

TweenSequence TweenSequence::flipped() const
{
    QList<Tween> tweens = m_tweens;
    // Weights are read from the untouched m_tweens, since `tweens` is being overwritten: 0.2, 0.2,
    // 0.6 becomes 0.6, 0.2, 0.2.
    for (qsizetype i = 0; i < tweens.size(); ++i)
        tweens[i].weight = m_tweens.at(m_tweens.size() - 1 - i).weight;
    return TweenSequence(tweens);
}

ContainerTransform::ContainerTransform(QObject *parent)
    : QObject(parent)
{
}

void ContainerTransform::setStatus(Status status)
{
    if (m_current == status)
        return;
    // Only one step back is kept: Forward then Reverse counts as interrupted, but Forward,
    // Completed, Reverse does not.
    m_last = m_current;
    m_current = status;
    emit statusChanged();
}

bool ContainerTransform::interrupted() const
{
    const auto moving = [](Status s) { return s == Forward || s == Reverse; };
    return moving(m_last) && moving(m_current);
}

bool ContainerTransform::useFlipped() const
{
    return m_current == Reverse && !interrupted();
}

double ContainerTransform::curved(double t) const
{
    static const QVariantList curve = Motion::standard();
    // The curve turned about its centre; 0 and 1 still map to themselves.
    if (useFlipped())
        return 1 - Motion::transform(curve, 1 - t);
    return Motion::transform(curve, t);
}

const TweenSequence &ContainerTransform::openOpacityTween()
{
    static const TweenSequence tween({{0.2, 0, 0}, {0.2, 0, 1}, {0.6, 1, 1}});
    return tween;
}

const TweenSequence &ContainerTransform::closedOpacityTween()
{
    static const TweenSequence tween({{1, 1, 1}});
    return tween;
}

const TweenSequence &ContainerTransform::colorTween()
{
    static const TweenSequence tween({{0.2, 0, 0}, {0.2, 0, 1}, {0.6, 1, 1}});
    return tween;
}

double ContainerTransform::openOpacity(double t) const
{
    static const TweenSequence flipped = openOpacityTween().flipped();
    return (useFlipped() ? flipped : openOpacityTween()).at(t);
}

double ContainerTransform::closedOpacity(double t) const
{
    static const TweenSequence flipped = closedOpacityTween().flipped();
    return (useFlipped() ? flipped : closedOpacityTween()).at(t);
}

double ContainerTransform::colorBlend(double t) const
{
    static const TweenSequence flipped = colorTween().flipped();
    return (useFlipped() ? flipped : colorTween()).at(t);
}

QRectF ContainerTransform::rectAt(const QRectF &begin, const QRectF &end, double curved)
{
    const auto lerp = [curved](double a, double b) { return a + (b - a) * curved; };
    return QRectF(lerp(begin.x(), end.x()), lerp(begin.y(), end.y()),
                  lerp(begin.width(), end.width()), lerp(begin.height(), end.height()));
}
