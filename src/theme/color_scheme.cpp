/*
 * Builds a full scheme from a seed by resolving each role in turn, and derives a pure black copy
 * or a text form from it. The colour array is indexed by role value, so loops over it can cast the
 * index to a role.
 */
#include "theme/color_scheme.h"

#include "theme/color_ops.h"
#include "theme/dynamic_colors.h"
#include "theme/dynamic_scheme.h"

namespace theme {

ColorScheme ColorScheme::generate(Argb seed, SchemeVariant variant, bool isDark)
{
    const DynamicScheme scheme = DynamicScheme::make(seed, variant, isDark);
    // Keeps a reference to the scheme, which must therefore outlive it.
    const DynamicColors colors(scheme);
    ColorScheme result;
    result.isDark = isDark;
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        result.colors[i] = colors.argb(ColorRole(i));
    return result;
}

ColorScheme ColorScheme::toPureBlack(bool enabled) const
{
    if (!enabled)
        return *this;
    ColorScheme result = *this;
    result[ColorRole::surface] = 0xFF000000;
    // Only these two roles change; the other surface roles keep their generated colours.
    result[ColorRole::surfaceContainer] = ColorOps::darken((*this)[ColorRole::surfaceContainer]);
    return result;
}

std::string ColorScheme::toString() const
{
    std::string out = "ColorScheme(isDark: ";
    out += isDark ? "true" : "false";
    for (std::size_t i = 0; i < kColorRoleCount; ++i) {
        out += ", ";
        out += kColorRoleNames[i];
        out += ": ";
        out += ColorOps::hex(colors[i]);
    }
    return out + ")";
}

} // namespace theme
