#pragma once

#include "theme/color_math.h"
#include "theme/scheme_variant.h"

#include <optional>

namespace theme {

enum class ThemeMode { system, light, dark };

// What the theme layer reads of the stored theme settings: the seed (none follows the
// platform's accent colour), the variant, light/dark/system, pure black and the text scale.
struct ThemeSettings {
    std::optional<Argb> primaryColor = 0xFF00796B;
    SchemeVariant schemeVariant = SchemeVariant::content;
    ThemeMode themeMode = ThemeMode::light;
    bool pureBlack = false;
    bool textScaleEnabled = false;
    double textScale = 1.0;

    bool operator==(const ThemeSettings &) const = default;
};

} // namespace theme
