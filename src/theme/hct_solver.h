#pragma once

#include "theme/color_math.h"

namespace theme {

// Finds the sRGB colour of a hue, chroma and tone. The tone fixes the luminance Y exactly;
// for the hue and chroma it looks for the CAM16 lightness J that gives that Y. When the
// chroma does not fit in the sRGB gamut at that hue and luminance, it bisects the chroma
// down to the gamut's edge, keeping hue and luminance.
class HctSolver {
public:
    static Argb solveToArgb(double hue, double chroma, double tone);
};

} // namespace theme
