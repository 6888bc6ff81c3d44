#include "widgets/inputs/palette.h"
#include "widgets/inputs/palette_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using Region = PaletteGeometry::Region;

TEST(PaletteGeometry, WheelOf250)
{
    const PaletteGeometry g(QSizeF(250, 250));
    EXPECT_DOUBLE_EQ(g.ringInnerRadius(), 105);
    EXPECT_DOUBLE_EQ(g.outerRadius(), 125);
    EXPECT_DOUBLE_EQ(g.ringCentreRadius(), 115);
    EXPECT_NEAR(g.square().width(), 137.2, 0.05);
    EXPECT_DOUBLE_EQ(g.square().center().x(), 125);
    // A wide box takes its size from the shorter side, centred.
    const PaletteGeometry wide(QSizeF(400, 250));
    EXPECT_DOUBLE_EQ(wide.outerRadius(), 125);
    EXPECT_DOUBLE_EQ(wide.square().center().x(), 200);
}

TEST(PaletteGeometry, RegionsOpenSquareClosedRing)
{
    const PaletteGeometry g(QSizeF(250, 250));
    const double q = g.halfSide();
    struct Case {
        QPointF offset;
        Region region;
    };
    const Case table[] = {
        {{0, 0}, Region::Square},     {{q - 1e-9, q - 1e-9}, Region::Square},
        {{q, 0}, Region::None},                                // the square's edge is outside it
        {{0, -q}, Region::None},      {{90, 0}, Region::None}, // between square and ring
        {{105, 0}, Region::Ring},                              // inner edge belongs to the ring
        {{0, 125}, Region::Ring},                              // and so does the outer edge
        {{-104.99, 0}, Region::None}, {{125.01, 0}, Region::None},
        {{100, 100}, Region::None}, // outside the ring, in the box's corner
        {{-80, 80}, Region::Ring},  // |v| = 113
    };
    for (const auto &c : table)
        EXPECT_EQ(g.regionAt(c.offset), c.region) << c.offset.x() << "," << c.offset.y();
}

TEST(PaletteGeometry, HuesAndShades)
{
    struct Case {
        QPointF offset;
        double hue;
    };
    const Case table[] = {
        {{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, 270}, {{1, -1e-12}, 360 - 5.7e-11}};
    for (const auto &c : table)
        EXPECT_NEAR(PaletteGeometry::vectorToHue(c.offset), c.hue, 1e-6);
    EXPECT_LT(PaletteGeometry::vectorToHue({1, -1e-12}), 360);

    const PaletteGeometry g(QSizeF(250, 250));
    const double q = g.halfSide();
    EXPECT_EQ(g.shadeAt({0, 0}), QPointF(0.5, 0.5));
    EXPECT_EQ(g.shadeAt({-q, q}), QPointF(0, 0));
    EXPECT_EQ(g.shadeAt({q * 3, -q * 3}), QPointF(1, 1)); // pinned to the edges
    EXPECT_EQ(g.shadeThumb(1, 1), g.square().topRight());
    const QPointF south = g.ringThumb(90);
    EXPECT_NEAR(south.x(), 125, 1e-9);
    EXPECT_NEAR(south.y(), 240, 1e-9);
}

TEST(PaletteDrag, ThePressStartDecidesWhatChanges)
{
    const PaletteGeometry g(QSizeF(250, 250));
    const QPointF c = g.centre();
    PaletteDrag drag({200, 0.3, 0.4});

    // Between square and ring: nothing, and the following moves change nothing either.
    EXPECT_FALSE(drag.start(g, c + QPointF(90, 0)));
    EXPECT_FALSE(drag.update(g, c));
    EXPECT_EQ(drag.hsv(), (PaletteDrag::Hsv{200, 0.3, 0.4}));

    // From the ring the hue follows the angle anywhere, even inside the square.
    EXPECT_TRUE(drag.start(g, c + QPointF(0, 110)));
    EXPECT_DOUBLE_EQ(drag.hsv().hue, 90);
    EXPECT_TRUE(drag.update(g, c + QPointF(-5, 0)));
    EXPECT_DOUBLE_EQ(drag.hsv().hue, 180);
    EXPECT_DOUBLE_EQ(drag.hsv().saturation, 0.3);
    drag.end();
    EXPECT_FALSE(drag.isTrack());

    // From the square, leaving it pins the coordinate that left.
    EXPECT_TRUE(drag.start(g, c));
    EXPECT_EQ(drag.hsv(), (PaletteDrag::Hsv{180, 0.5, 0.5}));
    EXPECT_TRUE(drag.update(g, c + QPointF(500, -g.halfSide() / 2)));
    EXPECT_DOUBLE_EQ(drag.hsv().saturation, 1);
    EXPECT_DOUBLE_EQ(drag.hsv().value, 0.75);
    EXPECT_DOUBLE_EQ(drag.hsv().hue, 180);
}

TEST(PaletteDrag, ColoursConvertToHsv)
{
    struct Case {
        QColor color;
        PaletteDrag::Hsv hsv;
    };
    const Case table[] = {
        {QColor(0, 0, 0, 0), {0, 0, 0}},
        {QColor(255, 0, 0), {0, 1, 1}},
        {QColor(0, 0, 255), {240, 1, 1}},
        {QColor(255, 0, 255), {300, 1, 1}},
        {QColor(128, 128, 128), {0, 0, 128 / 255.0}},
    };
    for (const auto &c : table) {
        const auto hsv = Palette::toHsv(c.color);
        EXPECT_NEAR(hsv.hue, c.hsv.hue, 1e-4) << c.color.name().toStdString();
        EXPECT_NEAR(hsv.saturation, c.hsv.saturation, 1e-6);
        EXPECT_NEAR(hsv.value, c.hsv.value, 1e-6);
    }
}
