/*
 * Solves a damped spring in closed form and offers it as an easing curve. The constructor reduces
 * the motion to a kind, rates and constants, which position and velocity evaluate at a given time.
 * The settling time is searched with both, and the curve maps progress 0..1 onto it.
 */
#include "widgets/inputs/thumb_spring.h"

#include <cmath>

namespace {
constexpr double kTolerance = 1e-3;

qreal thumbCurve(qreal progress)
{
    const ThumbSpring &spring = ThumbSpring::thumb();
    // At the settling time the spring can still be almost a thousandth off, so the end is pinned
    // to exactly 1.
    if (progress >= 1.0)
        return 1.0;
    return spring.position(progress * spring.settleMilliseconds() / 1000.0);
}
} // namespace

// The distance to the end, y = x - 1, starts at -1 with speed 0 and follows
// m y'' + c y' + k y = 0.
ThumbSpring::ThumbSpring(double mass, double stiffness, double damping)
{
    const double y0 = -1.0;
    const double v0 = 0.0;
    const double cmk = damping * damping - 4 * mass * stiffness;
    // The sign of cmk picks the form of the solution. For the thumb spring it is 44.8799² - 4 *
    // 503.551, about 0.0014, so the Over branch runs with two close roots, near -22.46 and -22.42.
    if (cmk == 0.0) {
        m_kind = Kind::Critical;
        m_r1 = -damping / (2 * mass);
        m_c1 = y0;
        m_c2 = v0 - m_r1 * y0;
    } else if (cmk > 0.0) {
        m_kind = Kind::Over;
        m_r1 = (-damping - std::sqrt(cmk)) / (2 * mass);
        m_r2 = (-damping + std::sqrt(cmk)) / (2 * mass);
        // Solves c1 + c2 = y0 and c1 * r1 + c2 * r2 = v0, the position and speed at time 0.
        m_c2 = (v0 - m_r1 * y0) / (m_r2 - m_r1);
        m_c1 = y0 - m_c2;
    } else {
        m_kind = Kind::Under;
        m_r1 = -damping / (2 * mass);        // decay
        m_r2 = std::sqrt(-cmk) / (2 * mass); // angular frequency
        m_c1 = y0;
        m_c2 = (v0 - m_r1 * y0) / m_r2;
    }
}

const ThumbSpring &ThumbSpring::thumb()
{
    static const ThumbSpring spring(1.0, 503.551, 44.8799);
    return spring;
}

double ThumbSpring::position(double t) const
{
    switch (m_kind) {
    case Kind::Critical:
        return 1.0 + (m_c1 + m_c2 * t) * std::exp(m_r1 * t);
    case Kind::Over:
        return 1.0 + m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    case Kind::Under:
        return 1.0 + std::exp(m_r1 * t) * (m_c1 * std::cos(m_r2 * t) + m_c2 * std::sin(m_r2 * t));
    }
    return 1.0;
}

double ThumbSpring::velocity(double t) const
{
    switch (m_kind) {
    case Kind::Critical:
        return (m_r1 * (m_c1 + m_c2 * t) + m_c2) * std::exp(m_r1 * t);
    case Kind::Over:
        return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Kind::Under: {
        const double e = std::exp(m_r1 * t);
        const double c = std::cos(m_r2 * t), s = std::sin(m_r2 * t);
        return e * (m_r1 * (m_c1 * c + m_c2 * s) + m_r2 * (m_c2 * c - m_c1 * s));
    }
    }
    return 0.0;
}

bool ThumbSpring::isDone(double t) const
{
    // Both tests are needed: an underdamped spring passes the end at speed, and at time 0 the
    // speed is 0 but the end is far.
    return std::abs(position(t) - 1.0) < kTolerance && std::abs(velocity(t)) < kTolerance;
}

int ThumbSpring::settleMilliseconds() const
{
    int ms = 0;
    // The cap of 60 seconds ends the search for a spring that does not settle, such as one without
    // damping.
    while (!isDone(ms / 1000.0) && ms < 60'000)
        ++ms;
    return ms;
}

QEasingCurve ThumbSpring::easingCurve()
{
    QEasingCurve curve;
    curve.setCustomType(&thumbCurve);
    return curve;
}
