#pragma once

#include "theme/color_math.h"

#include <string>

namespace theme {

// Small colour adjustments used by the components.
class ColorOps {
public:
    // The alpha bytes of the named opacities: opacity10 is 15, not 26.
    enum class Opacity { o0, o10, o15, o30, o38, o60, o80 };
    static int alphaOf(Opacity opacity);
    static Argb withOpacity(Argb c, Opacity opacity)
    {
        return ColorMath::withAlpha(c, alphaOf(opacity));
    }

    // Lightness in HSL lowered by 0.05 (not below 0), alpha kept.
    static Argb darken(Argb c);
    // Every channel, alpha included, moved by `t` towards opaque white on a dark theme and
    // opaque black on a light one.
    static Argb blendDarken(Argb c, bool darkTheme, double t);
    // Channel-wise linear interpolation, alpha included.
    static Argb lerp(Argb from, Argb to, double t);
    // "#RRGGBB", upper case, alpha dropped.
    static std::string hex(Argb c);
};

} // namespace theme
