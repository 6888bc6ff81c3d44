/*
 * Computes the rectangle at which the thumb is drawn in each frame and keeps it in m_last, from
 * which a new slide, or a turn in mid-slide, sets out.
 */
#include "widgets/inputs/thumb_slide.h"

#include <algorithm>

QRectF ThumbSlide::Tween::at(double value) const
{
    // Rescales the progress left since this tween took over to 0..1: with from 0.4, a value of 0.7
    // gives t = 0.5. A from of 1 would divide by zero, so it yields the end.
    const double t = from >= 1.0 ? 1.0 : std::clamp((value - from) / (1.0 - from), 0.0, 1.0);
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return QRectF(QPointF(lerp(begin.left(), end.left()), lerp(begin.top(), end.top())),
                  QPointF(lerp(begin.right(), end.right()), lerp(begin.bottom(), end.bottom())));
}

std::optional<QRectF> ThumbSlide::frame(const std::optional<QRectF> &target, bool running,
                                        double value, const SegmentLayout::Row &row)
{
    if (!target) {
        m_last.reset();
        return std::nullopt;
    }
    if (running) {
        const QRectF begin = SegmentLayout::moveThumbRectInBound(m_last, row).value_or(*target);
        if (!m_tween)
            m_tween = Tween{begin, *target, 0.0};
        else if (m_tween->end != *target)
            m_tween = Tween{begin, *target, value};
    } else {
        m_tween.reset();
    }
    m_last = m_tween ? m_tween->at(value) : *target;
    return m_last;
}
