#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The geometry of the HSV colour wheel in a box: an outer ring of hues 20 wide touching the
// box, and inside it a rounded square (saturation left to right, value bottom to top) whose
// corners lie 8 inside the ring. Offsets are taken from the box's centre; hue 0 lies at three
// o'clock and grows clockwise (screen y grows downwards).
class PaletteGeometry {
public:
    static constexpr double kRingWidth = 20.0;
    static constexpr double kGap = 8.0;
    static constexpr double kSquareRadius = 4.0;

    enum class Region { None, Square, Ring };

    explicit PaletteGeometry(QSizeF box);

    QPointF centre() const { return m_centre; }
    double outerRadius() const { return m_min / 2; }
    double ringInnerRadius() const { return m_min / 2 - kRingWidth; }
    double ringCentreRadius() const { return m_min / 2 - kRingWidth / 2; }
    double halfSide() const;
    QRectF square() const;

    // Offset of a position in the box from the box's centre.
    QPointF offset(QPointF local) const { return local - m_centre; }
    // The square is open at its edges, the ring closed at both of its radii.
    Region regionAt(QPointF offset) const;
    // Saturation and value at an offset, pinned to the square's edges.
    QPointF shadeAt(QPointF offset) const;
    QPointF shadeThumb(double saturation, double value) const;
    QPointF ringThumb(double hueDegrees) const;

    static double vectorToHue(QPointF offset);
    static QPointF hueToVector(QPointF centre, double radians, double radius);

private:
    double m_min;
    QPointF m_centre;
};

// One press on the wheel: where it started decides what it changes for the rest of the press.
// Started in the square it moves saturation and value, on the ring the hue; started anywhere
// else it changes nothing.
class PaletteDrag {
public:
    struct Hsv {
        double hue = 0, saturation = 0, value = 0;
        bool operator==(const Hsv &) const = default;
    };

    explicit PaletteDrag(Hsv hsv)
        : m_hsv(hsv)
    {
    }

    // Each answers whether the colour changed.
    bool start(const PaletteGeometry &geometry, QPointF local);
    bool update(const PaletteGeometry &geometry, QPointF local);
    void end() { m_shade = m_track = false; }

    const Hsv &hsv() const { return m_hsv; }
    bool isShade() const { return m_shade; }
    bool isTrack() const { return m_track; }

private:
    Hsv m_hsv;
    bool m_shade = false;
    bool m_track = false;
};
