/*
 * Pins down the pure functions that widget styling rests on: colour blending and darkening, text
 * scaling, card colours, and the margins, bars and shadows of single widgets. Most tests run a
 * table of inputs and expected results through one function. Colours are ARGB integers with alpha
 * in the top byte. ColorOps::hex leaves alpha out, so where it is used to compare colours, alpha
 * is checked separately.
 */
#include "theme/card_colors.h"
#include "theme/color_ops.h"
#include "theme/text_scale.h"
#include "widgets/style/widget_math.h"

#include <gtest/gtest.h>

#include <vector>

using namespace theme;

TEST(ColorOps, NamedOpacitiesSetOnlyTheAlpha)
{
    using O = ColorOps::Opacity;
    // The alpha cannot be worked out from the name in every case: o38 gives 0.38 * 255 = 96.9,
    // rounded to 97, but o10 gives 15 and not 26.
    const std::vector<std::pair<O, int>> table{{O::o0, 0},   {O::o10, 15}, {O::o15, 38},
                                               {O::o30, 77}, {O::o38, 97}, {O::o60, 153},
                                               {O::o80, 204}};
    for (const auto &[opacity, alpha] : table)
        EXPECT_EQ(ColorOps::withOpacity(0xFFFF0000, opacity),
                  ColorMath::withAlpha(0xFFFF0000, alpha));
}

TEST(ColorOps, DarkenLowersHslLightnessByFiveHundredths)
{
    struct Case {
        Argb in, out;
    };
    // The step is a fixed 0.05 of HSL lightness, not a proportion, and stops at 0. For 0x80: 128 /
    // 255 - 0.05 = 0.452, times 255 is 115, or 0x73. Pure red goes from lightness 0.5 to 0.45,
    // which leaves a red channel of 0.9 * 255, rounded to 230, or 0xE6.
    const std::vector<Case> table{
        {0xFFFFFFFF, 0xFFF2F2F2}, // lightness 1.0 -> 0.95
        {0xFF808080, 0xFF737373}, // 0.502 -> 0.452
        {0xFF080808, 0xFF000000}, // lightness 0.03 -> 0
        {0x80FF0000, 0x80E60000}, // saturated red keeps hue and alpha
        {0xFF000000, 0xFF000000},
    };
    for (const auto &c : table)
        EXPECT_EQ(ColorOps::hex(ColorOps::darken(c.in)), ColorOps::hex(c.out))
            << ColorOps::hex(c.in);
    EXPECT_EQ(ColorMath::alpha(ColorOps::darken(0x80FF0000)), 0x80);
}

TEST(ColorOps, BlendDarkenMovesTowardsWhiteOnDarkAndBlackOnLight)
{
    EXPECT_EQ(ColorOps::blendDarken(0x80336699, true, 0.0), 0x80336699u);
    EXPECT_EQ(ColorOps::blendDarken(0x80336699, false, 0.0), 0x80336699u);
    // The target is opaque white or black, so a full blend loses the input's alpha of 0x80 as well
    // as its colour.
    EXPECT_EQ(ColorOps::blendDarken(0x80336699, true, 1.0), 0xFFFFFFFFu);
    EXPECT_EQ(ColorOps::blendDarken(0x80336699, false, 1.0), 0xFF000000u);
    EXPECT_EQ(ColorOps::blendDarken(0xFF646464, false, 0.5), 0xFF323232u);
    // All four channels start at 0 and go a fifth of the way to 255, which is 51, or 0x33.
    EXPECT_EQ(ColorOps::blendDarken(0x00000000, true, 0.2), 0x33333333u); // alpha blends too
}

TEST(ColorOps, HexIsUpperCaseRgbWithoutAlpha)
{
    EXPECT_EQ(ColorOps::hex(0x8001ABFF), "#01ABFF");
    EXPECT_EQ(ColorOps::hex(0xFF000000), "#000000");
}

TEST(TextScale, FactorIsClampedAndSizesFollowByHalf)
{
    struct Case {
        bool enabled;
        double user, system, factor, ap16;
    };
    // When enabled, the user's factor is used and the system's ignored; otherwise the system's is
    // used. The result is kept within 0.8 and 1.4. Sizes follow half of the deviation from 1: a
    // factor of 1.2 scales by 1.1, so 16 becomes 17.6.
    const std::vector<Case> table{
        {false, 1.3, 1.0, 1.0, 16.0}, {true, 1.0, 1.3, 1.0, 16.0}, {true, 0.8, 1.0, 0.8, 14.4},
        {true, 1.4, 1.0, 1.4, 19.2},  {true, 2.0, 1.0, 1.4, 19.2}, {true, 0.5, 1.0, 0.8, 14.4},
        {false, 1.0, 1.6, 1.4, 19.2}, {true, 1.2, 1.0, 1.2, 17.6},
    };
    for (const auto &c : table) {
        const double factor = TextScale::effectiveFactor(c.enabled, c.user, c.system);
        EXPECT_DOUBLE_EQ(factor, c.factor);
        EXPECT_NEAR(TextScale::ap(16, factor), c.ap16, 1e-9);
    }
    EXPECT_DOUBLE_EQ(TextScale::sizeScale(0.8), 0.9);
    EXPECT_DOUBLE_EQ(TextScale::sizeScale(1.4), 1.2);
}

TEST(CardColors, TableByTypeSelectionAndPointerState)
{
    // Every role gets a different colour, so a result shows which role it was taken from.
    ColorScheme s;
    s[ColorRole::primary] = 0xFF112233;
    s[ColorRole::secondaryContainer] = 0xFF445566;
    s[ColorRole::surfaceContainer] = 0xFF778899;
    s[ColorRole::surfaceContainerLow] = 0xFFAABBCC;
    s[ColorRole::surfaceContainerHighest] = 0xFFDDEEFF;
    struct Case {
        CardType type;
        bool selected, interacting;
        Argb background;
        std::optional<Argb> border;
    };
    // A filled card has no border and ignores the pointer; selection alone picks its colour, at
    // alpha 0xCC (0.8). A plain card's background also depends on selection only, while its border
    // reacts to both: the primary colour drops to 0.8 when a selected card is interacted with, and
    // appears at 0.6 (0x99) on an unselected one.
    const std::vector<Case> table{
        {CardType::filled, true, false, 0xCC445566, std::nullopt},
        {CardType::filled, true, true, 0xCC445566, std::nullopt},
        {CardType::filled, false, false, 0xFF778899, std::nullopt},
        {CardType::filled, false, true, 0xFF778899, std::nullopt},
        {CardType::plain, true, false, 0xFF445566, 0xFF112233},
        {CardType::plain, true, true, 0xFF445566, 0xCC112233},
        {CardType::plain, false, false, 0xFFAABBCC, 0xFFDDEEFF},
        {CardType::plain, false, true, 0xFFAABBCC, 0x99112233},
    };
    for (const auto &c : table) {
        const CardColors colors = CardColors::resolve(s, c.type, c.selected, c.interacting);
        EXPECT_EQ(colors.background, c.background) << int(c.type) << c.selected << c.interacting;
        EXPECT_EQ(colors.border, c.border) << int(c.type) << c.selected << c.interacting;
    }
}

TEST(WidgetMath, SnackBarIsFullWidthWhenNarrowAndThreeHundredWide)
{
    // From 600 on, the right margin takes what is left after a left margin of 16 and a bar of 300:
    // 600 - 316 = 284. Below that, both sides get 16.
    EXPECT_EQ(WidgetMath::snackBarMargins(599), (WidgetMath::Margins{16, 0, 16, 16}));
    EXPECT_EQ(WidgetMath::snackBarMargins(600), (WidgetMath::Margins{16, 0, 284, 16}));
    EXPECT_EQ(WidgetMath::snackBarMargins(1000), (WidgetMath::Margins{16, 0, 684, 16}));
}

TEST(WidgetMath, UsageBar)
{
    struct Case {
        bool has;
        double up, down, total;
        bool visible;
        double progress;
    };
    // The bar shows if there is usage information and at least one of the three numbers is not
    // zero. Progress is worked out regardless of visibility, as (up + down) / total: it is capped
    // at 1, and is 0 for a total of zero or less, which avoids the division.
    const std::vector<Case> table{
        {false, 1, 1, 10, false, 0.2}, {true, 0, 0, 0, false, 0.0}, {true, 0, 5, 0, true, 0.0},
        {true, 0, 0, 10, true, 0.0},   {true, 2, 3, 10, true, 0.5}, {true, 10, 10, 10, true, 1.0},
        {true, 5, 0, -3, true, 0.0},
    };
    for (const auto &c : table) {
        EXPECT_EQ(WidgetMath::usageVisible(c.has, c.up, c.down, c.total), c.visible);
        EXPECT_DOUBLE_EQ(WidgetMath::usageProgress(c.up, c.down, c.total), c.progress);
    }
}

TEST(WidgetMath, LumaMaskGivesLiftedGreyAndKeepsAlpha)
{
    struct Case {
        Argb in, out;
    };
    const std::vector<Case> table{
        {0xFF000000, 0xFF1E1E1E}, // 0 + 30
        {0xFFFFFFFF, 0xFFFFFFFF}, // 255 + 30 clamped
        {0xFFFF0000, 0xFF545454}, // 0.2126 * 255 + 30 = 84.2
        {0xFF00FF00, 0xFFD4D4D4}, // 0.7152 * 255 + 30 = 212.4
        {0x800000FF, 0x80303030}, // 0.0722 * 255 + 30 = 48.4, alpha kept
    };
    // The matrix gives red, green and blue the same weighted sum plus 30, so even black ends up a
    // visible grey and the brightest inputs are clamped at 255.
    for (const auto &c : table) {
        EXPECT_EQ(ColorOps::hex(WidgetMath::applyColorMatrix(c.in, WidgetMath::kLumaMatrix)),
                  ColorOps::hex(c.out));
        EXPECT_EQ(ColorMath::alpha(WidgetMath::applyColorMatrix(c.in, WidgetMath::kLumaMatrix)),
                  ColorMath::alpha(c.out));
    }
}

TEST(WidgetMath, EdgeShadowFadesFromTheEdgeColourToTransparent)
{
    const Argb edge = ColorMath::withAlpha(0xFF303030, 5);
    const auto columns = WidgetMath::edgeShadowColumns({edge, 0x00000000}, 300);
    // Ends the test on a wrong size, since front() and back() are undefined on an empty vector.
    ASSERT_EQ(columns.size(), 300u);
    EXPECT_EQ(columns.front(), edge);
    // Five steps of alpha are spread over 300 columns, so many neighbours are equal; the check is
    // for never rising, not for falling each time.
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_LE(ColorMath::alpha(columns[i]), ColorMath::alpha(columns[i - 1]));
    EXPECT_EQ(ColorMath::alpha(columns.back()), 0);
    // A fade needs two colours; with fewer the result is empty, and a caller has to be ready for
    // that.
    EXPECT_TRUE(WidgetMath::edgeShadowColumns({}, 300).empty());
    EXPECT_TRUE(WidgetMath::edgeShadowColumns({edge}, 300).empty());

    // Three colours: two bands of 50 columns, the middle colour at the band boundary.
    const auto bands = WidgetMath::edgeShadowColumns({0xFF000000, 0xFF646464, 0xFFC8C8C8}, 100);
    EXPECT_EQ(bands[0], 0xFF000000u);
    EXPECT_EQ(bands[50], 0xFF646464u);
    // A band covers its start colour but stops one step short of its end: column 99 is the 50th of
    // the second band, at 49 / 50, so the last colour is approached and not reached.
    EXPECT_EQ(bands[99], ColorOps::lerp(0xFF646464, 0xFFC8C8C8, 49.0 / 50.0));
}

// Each fill of a soft shadow brings the opacity at its distance from the shape to the curve:
// half the strength at the edge, fading to nothing past the blur.
TEST(WidgetMath, SoftShadowFillsAddUpToTheFadeCurve)
{
    struct Case {
        double strength;
        int blur;
    };
    for (const Case c : {Case{0.18, 12}, Case{0.15, 20}, Case{1.0, 3}, Case{0.5, 0}}) {
        const std::vector<double> steps = WidgetMath::softShadowSteps(c.strength, c.blur);
        ASSERT_EQ(steps.size(), std::size_t(c.blur) + 1);
        double clear = 1.0; // the part not yet covered by the fills drawn so far
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_GE(steps[i], 0.0);
            EXPECT_LE(steps[i], 1.0);
            // Fills lie on top of one another, so their opacities do not add; what stays clear is
            // multiplied. A step is therefore 1 - (1 - new total) / (1 - old total). For strength
            // 1 and blur 3 the totals are 0.03125, 0.125, 0.28125 and 0.5, and the second step is
            // 1 - 0.875 / 0.96875, about 0.097.
            clear *= 1.0 - steps[i];
            // The first fill is the widest, at the full blur distance, and the last is at the
            // shape's edge. Drawing them in another order would not match the steps to their
            // sizes.
            const int distance = c.blur - int(i);
            const double fade = 1.0 - double(distance) / double(c.blur + 1);
            EXPECT_NEAR(1.0 - clear, c.strength * 0.5 * fade * fade, 1e-9) << c.blur << " " << i;
        }
        EXPECT_NEAR(1.0 - clear, c.strength * 0.5, 1e-9);
    }
    // A negative blur is treated as 0, which leaves the single fill at the edge.
    EXPECT_EQ(WidgetMath::softShadowSteps(0.2, -4).size(), 1u);
}
