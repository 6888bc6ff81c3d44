/*
 * Checks the colour code from the bottom up: CAM16 correlates first, then HCT solving back to
 * sRGB, tonal palettes, and finally whole schemes with their derived forms. Some tests compare
 * with fixed reference numbers or hex strings, which pin exact output. Others sweep grids of
 * seeds, hues or variants and assert properties such as a lossless round trip, rising lightness or
 * enough contrast. The tests share no mutable state, so they can run alone or in any order.
 */
#include "theme/cam16.h"
#include "theme/color_ops.h"
#include "theme/color_scheme.h"
#include "theme/contrast.h"
#include "theme/hct.h"
#include "theme/tonal_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace theme;

namespace {
// Used in failure messages and also for the comparison in RolesMatch, so its output must have the
// exact form of the expected strings there: a hash sign and six upper-case digits, without alpha.
std::string hexOf(Argb c)
{
    return ColorOps::hex(c);
}

// Both colours are reduced to L* before the ratio is taken, so hue and chroma have no influence on
// the result. The tones are measured from the final ARGB values, which means that rounding to
// 8-bit channels is included.
double contrastOf(Argb a, Argb b)
{
    return Contrast::ratioOfTones(ColorMath::lstarFromArgb(a), ColorMath::lstarFromArgb(b));
}
} // namespace

// Reference correlates from the CAM16 equations (Li et al., "Comprehensive color solutions:
// CAM16, CAT16, and CAM16-UCS", 2017) evaluated by hand for sRGB primaries under the standard
// conditions of ViewingConditions::standard(): D65 white, adapting luminance 200/pi * Y(L*50),
// mid-grey background, average surround.
TEST(Cam16, PrimariesMatchTheModelsEquations)
{
    // The rows below are aggregate-initialised, so the field order here must match the column
    // order there.
    struct Case {
        Argb color;
        double hue, chroma, j, m, s, q;
    };
    const std::vector<Case> cases{
        {0xFFFF0000, 27.408, 113.358, 46.445, 89.494, 91.890, 105.989},
        {0xFF00FF00, 142.140, 108.410, 79.332, 85.588, 78.605, 138.520},
        {0xFF0000FF, 282.788, 87.231, 25.466, 68.867, 93.675, 78.481},
        {0xFFFFFFFF, 209.492, 2.869, 100.0, 2.265, 12.068, 155.521},
    };
    // The references carry three decimals, so rounding them uses up at most 0.0005 of the 0.001
    // tolerance. White is expected to keep a small chroma of 2.869, and therefore a meaningful
    // hue, instead of coming out perfectly neutral.
    for (const auto &c : cases) {
        const Cam16 cam = Cam16::fromArgb(c.color);
        EXPECT_NEAR(cam.hue, c.hue, 0.001) << hexOf(c.color);
        EXPECT_NEAR(cam.chroma, c.chroma, 0.001) << hexOf(c.color);
        EXPECT_NEAR(cam.j, c.j, 0.001) << hexOf(c.color);
        EXPECT_NEAR(cam.m, c.m, 0.001) << hexOf(c.color);
        EXPECT_NEAR(cam.s, c.s, 0.001) << hexOf(c.color);
        EXPECT_NEAR(cam.q, c.q, 0.001) << hexOf(c.color);
    }
    // Black is compared exactly. In the model chroma is scaled by a power of J, so J = 0 must give
    // chroma 0, and a NaN from a division by zero lightness would fail both checks.
    const Cam16 black = Cam16::fromArgb(0xFF000000);
    EXPECT_EQ(black.j, 0.0);
    EXPECT_EQ(black.chroma, 0.0);
}

TEST(Hct, ToneZeroIsBlackAndHundredIsWhiteAtAnyHue)
{
    // Only one sRGB colour exists at each end of the tone scale, so even a requested chroma of 200
    // has to be dropped entirely. The comparison is exact and includes the opaque alpha.
    for (double hue : {0.0, 27.0, 120.0, 209.0, 282.0, 359.0}) {
        for (double chroma : {0.0, 16.0, 48.0, 200.0}) {
            EXPECT_EQ(Hct::from(hue, chroma, 0).toArgb(), 0xFF000000u) << hue << " " << chroma;
            EXPECT_EQ(Hct::from(hue, chroma, 100).toArgb(), 0xFFFFFFFFu) << hue << " " << chroma;
        }
    }
}

TEST(Hct, EveryColourOfAGridSurvivesTheRoundTrip)
{
    int failures = 0;
    // A step of 17 lands on both 0 and 255 (15 * 17), giving 16 levels per channel and 4096
    // colours. The grid thus includes the corners of the gamut and 16 pure greys, where hue
    // carries almost no information.
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 17) {
                const Argb color = ColorMath::fromRgb(r, g, b);
                const Hct hct = Hct::fromArgb(color);
                // The solver has to return the identical 8-bit colour from the three correlates,
                // with no tolerance.
                const Argb back = Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb();
                // The short circuit raises the count for each mismatch but prints just the first
                // five, so a broken solver does not flood the log. The total is still reported by
                // the final check.
                if (back != color && ++failures <= 5)
                    ADD_FAILURE() << hexOf(color) << " came back as " << hexOf(back);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Hct, ChromaBeyondTheGamutKeepsHueAndTone)
{
    // Blue's hue at tone 50 cannot reach chroma 200: the most chromatic colour there is given.
    const Hct hct = Hct::from(282.788, 200.0, 50.0);
    // Hue and tone get a small tolerance because the nearest 8-bit colour rarely hits them
    // exactly. The chroma read back must be the one reached, not the 200 asked for, and the lower
    // bound of 60 rules out a solver that falls back to a greyish colour of the right tone.
    EXPECT_NEAR(hct.hue(), 282.788, 1.5);
    EXPECT_NEAR(hct.tone(), 50.0, 0.5);
    EXPECT_LT(hct.chroma(), 200.0);
    EXPECT_GT(hct.chroma(), 60.0);
}

TEST(TonalPalette, TonesGetLighterAndKeepTheHue)
{
    const TonalPalette palette(282.788, 36.0);
    // Starts below the scale so that tone 0, with an L* of 0, passes the strict comparison.
    double previous = -1;
    for (double tone : {0.0, 10.0, 20.0, 40.0, 60.0, 80.0, 90.0, 95.0, 99.0, 100.0}) {
        const double lstar = ColorMath::lstarFromArgb(palette.tone(tone));
        // The 0.5 bands around 99 and 100 meet at 99.5, so the strict ordering check below is what
        // guarantees that these two tones stay distinct. The other tones lie far enough apart for
        // the band alone to order them.
        EXPECT_NEAR(lstar, tone, 0.5);
        EXPECT_GT(lstar, previous);
        previous = lstar;
    }
}

// Reference schemes: the palettes and role tones of the Material 3 dynamic colour rules at
// standard contrast for these seeds, with every tone solved to sRGB through HCT. Tonal spot
// from pure blue gives the well-known primary #555992 (light) and #BEC2FF (dark); content
// from the application's default seed #00796B keeps the seed itself as the primary container.
struct SchemeCase {
    // Becomes the suffix of the generated test name.
    const char *name;
    Argb seed;
    SchemeVariant variant;
    bool dark;
    // Lists just the roles to compare; a role left out is not checked for that case.
    std::vector<std::pair<ColorRole, const char *>> roles;
};

// Needs no setup of its own; it exists to carry the parameter to TEST_P.
class ReferenceSchemes : public testing::TestWithParam<SchemeCase> {};

TEST_P(ReferenceSchemes, RolesMatch)
{
    const SchemeCase &c = GetParam();
    const ColorScheme scheme = ColorScheme::generate(c.seed, c.variant, c.dark);
    EXPECT_EQ(scheme.isDark, c.dark);
    // Each role is a non-fatal check, so one run shows all the roles that differ in a scheme.
    for (const auto &[role, hex] : c.roles)
        EXPECT_EQ(hexOf(scheme[role]), hex) << colorRoleName(role);
}

using R = ColorRole;
// The cases cross-check each other. For the blue seed, the light primary #555992 returns as the
// dark inversePrimary, and the dark primary #BEC2FF as the light one. For the content variant, the
// container stays #00796B in both modes while the roles around it change.
INSTANTIATE_TEST_SUITE_P(Seeds, ReferenceSchemes,
                         testing::Values(SchemeCase{"tonalSpotLight",
                                                    0xFF0000FF,
                                                    SchemeVariant::tonalSpot,
                                                    false,
                                                    {{R::primary, "#555992"},
                                                     {R::onPrimary, "#FFFFFF"},
                                                     {R::primaryContainer, "#E0E0FF"},
                                                     {R::onPrimaryContainer, "#11144B"},
                                                     {R::secondaryContainer, "#E1E0F9"},
                                                     {R::surface, "#FBF8FF"},
                                                     {R::onSurface, "#1B1B21"},
                                                     {R::surfaceContainerLow, "#F5F2FA"},
                                                     {R::surfaceContainer, "#F0ECF4"},
                                                     {R::surfaceContainerHighest, "#E4E1E9"},
                                                     {R::onSurfaceVariant, "#46464F"},
                                                     {R::inversePrimary, "#BEC2FF"}}},
                                         SchemeCase{"tonalSpotDark",
                                                    0xFF0000FF,
                                                    SchemeVariant::tonalSpot,
                                                    true,
                                                    {{R::primary, "#BEC2FF"},
                                                     {R::onPrimary, "#272B60"},
                                                     {R::primaryContainer, "#3E4278"},
                                                     {R::onPrimaryContainer, "#E0E0FF"},
                                                     {R::secondaryContainer, "#444559"},
                                                     {R::surface, "#131318"},
                                                     {R::onSurface, "#E4E1E9"},
                                                     {R::surfaceContainerLow, "#1B1B21"},
                                                     {R::surfaceContainer, "#1F1F25"},
                                                     {R::surfaceContainerHighest, "#34343A"},
                                                     {R::inversePrimary, "#555992"}}},
                                         SchemeCase{"tonalSpotBaselineSeed",
                                                    0xFF6750A4,
                                                    SchemeVariant::tonalSpot,
                                                    false,
                                                    {{R::primary, "#65558F"},
                                                     {R::secondary, "#625B71"},
                                                     {R::secondaryContainer, "#E8DEF8"},
                                                     {R::onSurface, "#1D1B20"},
                                                     {R::surfaceContainerHighest, "#E6E0E9"}}},
                                         SchemeCase{"contentLight",
                                                    0xFF00796B,
                                                    SchemeVariant::content,
                                                    false,
                                                    {{R::primary, "#005E53"},
                                                     {R::primaryContainer, "#00796B"},
                                                     {R::onPrimaryContainer, "#FFFFFF"},
                                                     {R::secondaryContainer, "#C6EAE1"},
                                                     {R::tertiary, "#5D4886"},
                                                     {R::surface, "#F6FAF8"},
                                                     {R::surfaceContainerLow, "#F0F4F2"}}},
                                         SchemeCase{"contentDark",
                                                    0xFF00796B,
                                                    SchemeVariant::content,
                                                    true,
                                                    {{R::primary, "#7AD7C6"},
                                                     {R::onPrimary, "#003730"},
                                                     {R::primaryContainer, "#00796B"},
                                                     {R::secondaryContainer, "#2C4D46"},
                                                     {R::tertiary, "#D3BBFF"},
                                                     {R::surface, "#101413"},
                                                     {R::surfaceContainer, "#1C211F"}}}),
                         [](const testing::TestParamInfo<SchemeCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // requires names to be unique within the suite, so a new case needs
                             // its own plain name.
                             return std::string(info.param.name);
                         });

TEST(ColorScheme, OnColoursKeepReadableContrastInEveryVariant)
{
    // The first role of each pair is drawn on the second. onSurface appears four times because the
    // same text colour has to work on several surface levels.
    const std::vector<std::pair<ColorRole, ColorRole>> pairs{
        {R::onPrimary, R::primary},
        {R::onPrimaryContainer, R::primaryContainer},
        {R::onSecondary, R::secondary},
        {R::onSecondaryContainer, R::secondaryContainer},
        {R::onTertiary, R::tertiary},
        {R::onTertiaryContainer, R::tertiaryContainer},
        {R::onError, R::error},
        {R::onErrorContainer, R::errorContainer},
        {R::onSurface, R::surface},
        {R::onSurface, R::surfaceContainerLow},
        {R::onSurface, R::surfaceContainer},
        {R::onSurface, R::surfaceContainerHighest},
        {R::onSurfaceVariant, R::surfaceVariant},
        {R::inverseOnSurface, R::inverseSurface},
    };
    // The seeds include extremes: black, which offers no usable hue, and a very light yellow. Each
    // variant gets 5 seeds * 2 modes * 14 pairs = 140 checks.
    for (Argb seed : {0xFF00796Bu, 0xFF000000u, 0xFFD97706u, 0xFFE91E63u, 0xFFFFEB3Bu}) {
        // The index is cast straight to the enum, so the name table must follow the enumerator
        // order from 0. A variant added to the table is covered here without further changes.
        for (std::size_t v = 0; v < kSchemeVariantNames.size(); ++v) {
            for (bool dark : {false, true}) {
                const ColorScheme scheme = ColorScheme::generate(seed, SchemeVariant(v), dark);
                for (const auto &[on, base] : pairs) {
                    // 4.5 is the WCAG AA minimum for normal text. No tolerance is allowed, so a
                    // tone pair chosen right at the limit could fail once its colours are rounded.
                    EXPECT_GE(contrastOf(scheme[on], scheme[base]), 4.5)
                        << hexOf(seed) << " " << kSchemeVariantNames[v]
                        << (dark ? " dark " : " light ") << colorRoleName(on) << " on "
                        << colorRoleName(base);
                }
            }
        }
    }
}

TEST(ColorScheme, PureBlackChangesOnlySurfaceAndContainer)
{
    const ColorScheme dark = ColorScheme::generate(0xFF00796B, SchemeVariant::content, true);
    // Passing false must give back an equal scheme, so callers can apply the user's setting
    // without a branch.
    EXPECT_EQ(dark.toPureBlack(false), dark);
    const ColorScheme black = dark.toPureBlack(true);
    EXPECT_EQ(black[R::surface], 0xFF000000u);
    // The expected value is derived from the dark scheme, so this pins the relation between the
    // two and not a fixed colour.
    EXPECT_EQ(black[R::surfaceContainer], ColorOps::darken(dark[R::surfaceContainer]));
    // Walks the roles by index, which relies on their values running without gaps from 0 to
    // kColorRoleCount - 1. A newly added role is therefore required to stay unchanged too.
    for (std::size_t i = 0; i < kColorRoleCount; ++i) {
        const auto role = ColorRole(i);
        if (role != R::surface && role != R::surfaceContainer) {
            EXPECT_EQ(black[role], dark[role]) << colorRoleName(role);
        }
    }
}

TEST(SchemeVariant, StoredNamesRoundTrip)
{
    // Ties each name to its position, the same mapping the contrast test relies on when it casts
    // an index to a variant.
    for (std::size_t i = 0; i < kSchemeVariantNames.size(); ++i)
        EXPECT_EQ(schemeVariantFromName(kSchemeVariantNames[i]), SchemeVariant(i));
    // Lookup is case-sensitive, and an unknown name must yield an empty result instead of falling
    // back to some default variant.
    EXPECT_FALSE(schemeVariantFromName("TonalSpot"));
}
