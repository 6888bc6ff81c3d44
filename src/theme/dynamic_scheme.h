#pragma once

#include "theme/hct.h"
#include "theme/scheme_variant.h"
#include "theme/tonal_palette.h"

namespace theme {

// The palettes a variant derives from a seed colour, for one brightness.
struct DynamicScheme {
    Hct source;
    SchemeVariant variant = SchemeVariant::tonalSpot;
    bool isDark = false;
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error{25.0, 84.0};

    static DynamicScheme make(Argb seed, SchemeVariant variant, bool isDark);
};

} // namespace theme
