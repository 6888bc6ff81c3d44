#pragma once

#include "theme/color_math.h"
#include "theme/color_role.h"
#include "theme/scheme_variant.h"

#include <array>
#include <string>

namespace theme {

// A complete set of colour roles for one brightness.
struct ColorScheme {
    bool isDark = false;
    std::array<Argb, kColorRoleCount> colors{};

    Argb operator[](ColorRole role) const { return colors[std::size_t(role)]; }
    Argb &operator[](ColorRole role) { return colors[std::size_t(role)]; }
    bool operator==(const ColorScheme &) const = default;

    // The scheme a seed colour gives in a variant, light or dark.
    static ColorScheme generate(Argb seed, SchemeVariant variant, bool isDark);

    // With `enabled`: an opaque black surface and a darkened surface container (for dark
    // themes on OLED screens); otherwise the scheme unchanged.
    ColorScheme toPureBlack(bool enabled) const;

    std::string toString() const;
};

} // namespace theme
