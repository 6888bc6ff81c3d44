/*
 * Converts between pointer positions and HSV values. `PaletteGeometry` depends on the box alone,
 * and its conversions come in opposite pairs, one reading a value from an offset and one placing a
 * thumb for it. `PaletteDrag` keeps the colour and the region chosen by `start`, which `update`
 * follows until `end` clears it.
 */
#include "widgets/inputs/palette_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PaletteGeometry::PaletteGeometry(QSizeF box)
    : m_min(std::min(box.width(), box.height()))
    , m_centre(box.width() / 2, box.height() / 2)
{
}

// Half a diagonal is the ring's inner radius less the gap, and dividing by the root of two gives
// half a side: a box of 250 has (125 - 20 - 8) / 1.414, about 68.6. Boxes under 56 give a negative
// result.
double PaletteGeometry::halfSide() const
{
    return (m_min / 2 - kRingWidth - kGap) / std::numbers::sqrt2;
}

QRectF PaletteGeometry::square() const
{
    const double q = halfSide();
    return QRectF(m_centre.x() - q, m_centre.y() - q, 2 * q, 2 * q);
}

PaletteGeometry::Region PaletteGeometry::regionAt(QPointF v) const
{
    const double q = halfSide();
    if (std::abs(v.x()) < q && std::abs(v.y()) < q)
        return Region::Square;
    const double distance = std::hypot(v.x(), v.y());
    if (distance >= ringInnerRadius() && distance <= outerRadius())
        return Region::Ring;
    return Region::None;
}

// Screen y grows downwards, so value takes y with its sign turned: the middle of the top edge, (0,
// -q), gives saturation 0.5 and value 1.
QPointF PaletteGeometry::shadeAt(QPointF v) const
{
    const double q = halfSide();
    return {std::clamp(v.x() * 0.5 / q + 0.5, 0.0, 1.0),
            std::clamp(0.5 - v.y() * 0.5 / q, 0.0, 1.0)};
}

QPointF PaletteGeometry::shadeThumb(double saturation, double value) const
{
    const double q = halfSide();
    return m_centre + QPointF((2 * saturation - 1) * q, (1 - 2 * value) * q);
}

QPointF PaletteGeometry::ringThumb(double hueDegrees) const
{
    return hueToVector(m_centre, hueDegrees * std::numbers::pi / 180.0, ringCentreRadius());
}

// `atan2` answers -180 to 180; adding 360 before the remainder makes it non-negative, so straight
// up goes from -90 to 270.
double PaletteGeometry::vectorToHue(QPointF v)
{
    return std::fmod(std::atan2(v.y(), v.x()) * 180.0 / std::numbers::pi + 360.0, 360.0);
}

QPointF PaletteGeometry::hueToVector(QPointF centre, double radians, double radius)
{
    return centre + QPointF(std::cos(radians), std::sin(radians)) * radius;
}

bool PaletteDrag::start(const PaletteGeometry &geometry, QPointF local)
{
    const QPointF v = geometry.offset(local);
    const auto region = geometry.regionAt(v);
    m_shade = region == PaletteGeometry::Region::Square;
    m_track = region == PaletteGeometry::Region::Ring;
    if (m_shade) {
        const QPointF shade = geometry.shadeAt(v);
        m_hsv.saturation = shade.x();
        m_hsv.value = shade.y();
    } else if (m_track) {
        m_hsv.hue = PaletteGeometry::vectorToHue(v);
    }
    return m_shade || m_track;
}

// The region is not tested again, so a drag may leave its part: the square pins to its edges and
// the ring follows the angle at any distance.
bool PaletteDrag::update(const PaletteGeometry &geometry, QPointF local)
{
    const QPointF v = geometry.offset(local);
    if (m_shade) {
        m_track = false;
        const QPointF shade = geometry.shadeAt(v);
        m_hsv.saturation = shade.x();
        m_hsv.value = shade.y();
        return true;
    }
    if (m_track) {
        m_shade = false;
        m_hsv.hue = PaletteGeometry::vectorToHue(v);
        return true;
    }
    return false;
}
