#pragma once

#include <QEasingCurve>

// A spring that carries a value from 0 to 1 starting at rest: its position and speed over
// time, and when it has settled (within a thousandth of the end, moving less than a
// thousandth per second). The thumb of the segmented control uses one with mass 1,
// stiffness 503.551 and damping 44.8799, a critically damped spring.
class ThumbSpring {
public:
    ThumbSpring(double mass, double stiffness, double damping);

    static const ThumbSpring &thumb();

    double position(double seconds) const;
    double velocity(double seconds) const;
    bool isDone(double seconds) const;
    // The first whole millisecond at which the spring is done.
    int settleMilliseconds() const;

    // The thumb spring as an easing curve over its settling time, for animations that run
    // for settleMilliseconds() of the thumb spring.
    static QEasingCurve easingCurve();

private:
    double m_r1 = 0, m_r2 = 0; // roots (real), or decay and frequency when underdamped
    double m_c1 = 0, m_c2 = 0;
    enum class Kind { Critical, Over, Under } m_kind = Kind::Critical;
};
