/*
 * Adjusts packed colours and formats them as text. Darkening goes through a private HSL form, with
 * hue in degrees below 360 and the other two values in 0..1, and back to bytes; blending works
 * directly on the channel bytes. Each result is rounded and clamped to 0..255 before packing,
 * because fromRgb would otherwise wrap it with its byte mask.
 */
#include "theme/color_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace theme {

namespace {
struct Hsl {
    double hue;
    double saturation;
    double lightness;
};

Hsl toHsl(Argb c)
{
    const double r = ColorMath::red(c) / 255.0;
    const double g = ColorMath::green(c) / 255.0;
    const double b = ColorMath::blue(c) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    double hue = 0.0;
    if (delta > 0.0) {
        // The largest channel picks the 120-degree span of the hue. With red largest and blue
        // above green the value is negative, and the next step wraps it by 360.
        if (max == r)
            hue = 60.0 * std::fmod((g - b) / delta, 6.0);
        else if (max == g)
            hue = 60.0 * ((b - r) / delta + 2.0);
        else
            hue = 60.0 * ((r - g) / delta + 4.0);
        if (hue < 0.0)
            hue += 360.0;
    }
    const double lightness = (max + min) / 2.0;
    const double saturation =
        lightness == 1.0 ? 0.0
                         : std::clamp(delta / (1.0 - std::abs(2.0 * lightness - 1.0)), 0.0, 1.0);
    // Black gives 0 / 0 above, and clamp passes the NaN through, so it is turned into 0 here.
    return {hue, std::isfinite(saturation) ? saturation : 0.0, lightness};
}

Argb fromHsl(const Hsl &hsl, int alpha)
{
    const double chroma = (1.0 - std::abs(2.0 * hsl.lightness - 1.0)) * hsl.saturation;
    const double secondary = chroma * (1.0 - std::abs(std::fmod(hsl.hue / 60.0, 2.0) - 1.0));
    // Added to all three channels, this lifts the chroma-only colour to the wanted lightness.
    const double match = hsl.lightness - chroma / 2.0;
    std::array<double, 3> rgb{};
    // The clamp keeps a hue of exactly 360 in the last sector.
    const int sector = std::clamp(int(hsl.hue / 60.0), 0, 5);
    switch (sector) {
    case 0:
        rgb = {chroma, secondary, 0.0};
        break;
    case 1:
        rgb = {secondary, chroma, 0.0};
        break;
    case 2:
        rgb = {0.0, chroma, secondary};
        break;
    case 3:
        rgb = {0.0, secondary, chroma};
        break;
    case 4:
        rgb = {secondary, 0.0, chroma};
        break;
    default:
        rgb = {chroma, 0.0, secondary};
        break;
    }
    auto channel = [match](double v) {
        return std::clamp(int(std::round((v + match) * 255.0)), 0, 255);
    };
    return ColorMath::fromRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), alpha);
}
} // namespace

int ColorOps::alphaOf(Opacity opacity)
{
    static constexpr std::array<int, 7> kAlphas{0, 15, 38, 77, 97, 153, 204};
    // Indexed by enumerator value, so the table must follow the order of Opacity.
    return kAlphas[std::size_t(opacity)];
}

Argb ColorOps::darken(Argb c)
{
    Hsl hsl = toHsl(c);
    // Grey 0xFF202020 has lightness 0.125, drops to 0.075 and comes back as 0xFF131313.
    hsl.lightness = std::clamp(hsl.lightness - 0.05, 0.0, 1.0);
    return fromHsl(hsl, ColorMath::alpha(c));
}

Argb ColorOps::lerp(Argb from, Argb to, double t)
{
    auto mix = [t](int a, int b) { return std::clamp(int(std::round(a + (b - a) * t)), 0, 255); };
    return ColorMath::fromRgb(mix(ColorMath::red(from), ColorMath::red(to)),
                              mix(ColorMath::green(from), ColorMath::green(to)),
                              mix(ColorMath::blue(from), ColorMath::blue(to)),
                              mix(ColorMath::alpha(from), ColorMath::alpha(to)));
}

Argb ColorOps::blendDarken(Argb c, bool darkTheme, double t)
{
    return lerp(c, darkTheme ? 0xFFFFFFFFu : 0xFF000000u, t);
}

std::string ColorOps::hex(Argb c)
{
    // Exactly fits '#', six digits and the terminator.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ColorMath::red(c), ColorMath::green(c),
                  ColorMath::blue(c));
    return buffer;
}

} // namespace theme
