/*
 * Turns a seed colour into the palettes of a scheme. make() reads the seed's hue and chroma once,
 * and the switch then gives each palette a hue, either the seed's own or a turned one, and a
 * chroma. Fidelity and content scale the chroma from the seed, while the other variants use fixed
 * numbers. No tone is chosen here, because a palette solves its tones later, on request. isDark is
 * only recorded and changes no palette, and the error palette keeps its default.
 */
#include "theme/dynamic_scheme.h"

#include "theme/dislike_analyzer.h"
#include "theme/temperature_cache.h"

#include <algorithm>
#include <array>

namespace theme {

namespace {
using HueTable = std::array<double, 9>;

// Hue boundaries of the rotation tables of the vibrant and expressive variants.
constexpr HueTable kRotationHues{0, 41, 61, 101, 131, 181, 251, 301, 360};
// Entry i of a rotation table applies between kRotationHues[i] and kRotationHues[i + 1], so nine
// boundaries make eight ranges and the ninth entry only fills the array. The tables and
// kRotationHues have to be changed together.
constexpr HueTable kVibrantSecondary{18, 15, 10, 12, 15, 18, 15, 12, 12};
constexpr HueTable kVibrantTertiary{35, 30, 20, 25, 30, 35, 30, 25, 25};
constexpr HueTable kExpressiveSecondary{45, 95, 45, 20, 45, 90, 45, 45, 45};
constexpr HueTable kExpressiveTertiary{120, 120, 20, 45, 20, 15, 20, 120, 120};

// Finds the range that holds the hue and adds that range's rotation: hue 45 lies between 41 and
// 61, so kVibrantSecondary turns it by 15 to 60. Both comparisons are strict, so a hue exactly on
// a boundary, such as 41, comes back unturned.
double rotatedHue(double sourceHue, const HueTable &rotations)
{
    for (std::size_t i = 0; i + 1 < kRotationHues.size(); ++i) {
        if (kRotationHues[i] < sourceHue && sourceHue < kRotationHues[i + 1])
            return ColorMath::sanitizeDegrees(sourceHue + rotations[i]);
    }
    return sourceHue;
}

double rotate(double hue, double degrees)
{
    return ColorMath::sanitizeDegrees(hue + degrees);
}
} // namespace

DynamicScheme DynamicScheme::make(Argb seed, SchemeVariant variant, bool isDark)
{
    DynamicScheme s;
    s.source = Hct::fromArgb(seed);
    s.variant = variant;
    s.isDark = isDark;
    const double hue = s.source.hue();
    const double chroma = s.source.chroma();
    switch (variant) {
    case SchemeVariant::tonalSpot:
        s.primary = {hue, 36.0};
        s.secondary = {hue, 16.0};
        s.tertiary = {rotate(hue, 60.0), 24.0};
        s.neutral = {hue, 6.0};
        s.neutralVariant = {hue, 8.0};
        break;
    case SchemeVariant::fidelity:
    case SchemeVariant::content: {
        s.primary = {hue, chroma};
        // The two terms meet at chroma 64. Above it the subtraction wins (80 gives 48), below it
        // the half does (40 gives 20), so the result never goes negative for a dull seed.
        s.secondary = {hue, std::max(chroma - 32.0, chroma * 0.5)};
        const TemperatureCache temperatures(s.source);
        // analogousColors(3, 6) returns the seed's colour in the middle at index 1, so index 2 is
        // its neighbour in the direction of rising hue.
        const Hct tertiary = variant == SchemeVariant::fidelity
                                 ? temperatures.complement()
                                 : temperatures.analogousColors(3, 6)[2];
        // Only hue and chroma survive in the palette; the tone of the fixed colour is dropped.
        s.tertiary = TonalPalette::fromHct(DislikeAnalyzer::fixIfDisliked(tertiary));
        s.neutral = {hue, chroma / 8.0};
        s.neutralVariant = {hue, chroma / 8.0 + 4.0};
        break;
    }
    case SchemeVariant::monochrome:
        // With chroma 0 the solver returns the grey of the tone without looking at the hue, so the
        // hue is kept for form only.
        s.primary = {hue, 0.0};
        s.secondary = {hue, 0.0};
        s.tertiary = {hue, 0.0};
        s.neutral = {hue, 0.0};
        s.neutralVariant = {hue, 0.0};
        break;
    case SchemeVariant::neutral:
        s.primary = {hue, 12.0};
        s.secondary = {hue, 8.0};
        s.tertiary = {hue, 16.0};
        s.neutral = {hue, 2.0};
        s.neutralVariant = {hue, 2.0};
        break;
    case SchemeVariant::vibrant:
        // Deliberately more chroma than the gamut offers: the solver cuts it back at each tone, so
        // every tone comes out as colourful as it can be.
        s.primary = {hue, 200.0};
        s.secondary = {rotatedHue(hue, kVibrantSecondary), 24.0};
        s.tertiary = {rotatedHue(hue, kVibrantTertiary), 32.0};
        s.neutral = {hue, 10.0};
        s.neutralVariant = {hue, 12.0};
        break;
    case SchemeVariant::expressive:
        s.primary = {rotate(hue, 240.0), 40.0};
        s.secondary = {rotatedHue(hue, kExpressiveSecondary), 24.0};
        s.tertiary = {rotatedHue(hue, kExpressiveTertiary), 32.0};
        s.neutral = {rotate(hue, 15.0), 8.0};
        s.neutralVariant = {rotate(hue, 15.0), 12.0};
        break;
    case SchemeVariant::rainbow:
        s.primary = {hue, 48.0};
        s.secondary = {hue, 16.0};
        s.tertiary = {rotate(hue, 60.0), 24.0};
        s.neutral = {hue, 0.0};
        s.neutralVariant = {hue, 0.0};
        break;
    case SchemeVariant::fruitSalad:
        // The sum is negative for hues below 50, and sanitizeDegrees brings it back onto the
        // circle: hue 20 becomes 330.
        s.primary = {rotate(hue, -50.0), 48.0};
        s.secondary = {rotate(hue, -50.0), 36.0};
        s.tertiary = {hue, 36.0};
        s.neutral = {hue, 10.0};
        s.neutralVariant = {hue, 16.0};
        break;
    }
    return s;
}

} // namespace theme
