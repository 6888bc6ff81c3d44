/*
 * Paints the wheel and turns presses on it into colour changes. The mouse handlers pass a geometry
 * built from the current size to `m_drag`; when it answers true, `handleChange` derives `m_color`
 * from the drag's HSV, signals and repaints. Painting reads the HSV in `m_drag` rather than
 * `m_color`, so the hue thumb keeps its place when the colour is grey or black and has no hue of
 * its own.
 */
#include "widgets/inputs/palette.h"

#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kShadeThumbRadius = 12.0;
constexpr double kRingThumbRadius = 14.0;

QColor pureHue(double hue)
{
    return QColor::fromHsvF(float(std::fmod(hue, 360.0) / 360.0), 1, 1);
}

// Both circles share one radius, so the white line, 3 wide, covers the middle of the black one, 5
// wide, and leaves 1 of black on either side; that keeps the thumb visible on light and dark
// colours.
void drawThumb(QPainter *painter, QPointF centre, double radius)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 5));
    painter->drawEllipse(centre, radius, radius);
    painter->setPen(QPen(Qt::white, 3));
    painter->drawEllipse(centre, radius, radius);
}
} // namespace

Palette::Palette(QQuickItem *parent)
    : PaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
    setImplicitSize(250, 250);
}

// The largest channel picks the 120 degree sector and the difference of the other two the place in
// it: (0, 0.5, 1) has blue largest and delta 1, so hue is 60 * (-0.5 + 4) = 210, with saturation
// and value 1. Greys have delta 0 and keep hue 0.
PaletteDrag::Hsv Palette::toHsv(const QColor &color)
{
    const double r = color.redF(), g = color.greenF(), b = color.blueF();
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    double hue = 0;
    if (delta > 0) {
        if (max == r)
            hue = 60 * std::fmod((g - b) / delta, 6.0);
        else if (max == g)
            hue = 60 * ((b - r) / delta + 2);
        else
            hue = 60 * ((r - g) / delta + 4);
        // `fmod` keeps the sign, so a red with more blue than green comes out negative: (1, 0,
        // 0.5) gives -30, which becomes 330.
        if (hue < 0)
            hue += 360;
    }
    return {hue, max == 0 ? 0.0 : delta / max, max};
}

void Palette::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

void Palette::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // QML has assigned the initial properties by now, so `m_color` holds the starting colour; in
    // the constructor it would still be unset.
    m_drag = PaletteDrag(toHsv(m_color));
    update();
}

PaletteGeometry Palette::geometry() const
{
    return PaletteGeometry(size());
}

void Palette::handleChange()
{
    const auto &hsv = m_drag.hsv();
    QColor next = QColor::fromHsvF(float(hsv.hue / 360.0), float(hsv.saturation), float(hsv.value),
                                   m_color.isValid() ? m_color.alphaF() : 1.0f);
    // QColor equality also compares the colour model, so an HSV colour would differ from the same
    // colour in RGB and `setColor` would not recognise it when it is written back.
    next = next.toRgb();
    m_color = next;
    emit colorChanged();
    emit colorEdited(next);
    update();
}

void Palette::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_drag.start(geometry(), event->position()))
        handleChange();
}

void Palette::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag.update(geometry(), event->position()))
        handleChange();
}

void Palette::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.end();
}

void Palette::mouseUngrabEvent()
{
    m_drag.end();
}

void Palette::paintItem(QPainter *painter)
{
    const PaletteGeometry g = geometry();
    const auto &hsv = m_drag.hsv();
    painter->setRenderHint(QPainter::Antialiasing);

    // Saturation grows to the right, value upwards.
    const QRectF square = g.square();
    if (square.width() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(square, PaletteGeometry::kSquareRadius,
                             PaletteGeometry::kSquareRadius);
        // White to pure hue across, then clear to black downwards, gives the HSV colour at each
        // point: for red at saturation and value 0.5 the first gives (1, 0.5, 0.5) and half black
        // over it (0.5, 0.25, 0.25).
        QLinearGradient across(square.topLeft(), square.topRight());
        across.setColorAt(0, Qt::white);
        across.setColorAt(1, pureHue(hsv.hue));
        painter->fillPath(shape, across);
        QLinearGradient down(square.topLeft(), square.bottomLeft());
        down.setColorAt(0, QColor(0, 0, 0, 0));
        down.setColorAt(1, Qt::black);
        painter->fillPath(shape, down);
        drawThumb(painter, g.shadeThumb(hsv.saturation, hsv.value), kShadeThumbRadius);
    }

    // One arc per whole degree, each overlapping the next so that no seam shows. Qt counts
    // angles anticlockwise in sixteenths of a degree.
    const double r = g.ringCentreRadius();
    if (r > 0) {
        const QRectF bounds(g.centre().x() - r, g.centre().y() - r, 2 * r, 2 * r);
        for (int i = 0; i < 360; ++i) {
            painter->setPen(
                QPen(pureHue(i), PaletteGeometry::kRingWidth, Qt::SolidLine, Qt::FlatCap));
            // Negative angles run clockwise, as `ringThumb` does: arc 90 covers 89.5 to 91
            // degrees, and arc 91 starts at 90.5.
            painter->drawArc(bounds, int(-(i - 0.5) * 16), int(-1.5 * 16));
        }
        drawThumb(painter, g.ringThumb(hsv.hue), kRingThumbRadius);
    }
}
