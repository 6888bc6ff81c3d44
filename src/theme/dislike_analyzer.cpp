/*
 * Tests whether a colour's rounded hue, chroma and tone fall in one fixed region and, if so,
 * rebuilds it at tone 70.
 */
#include "theme/dislike_analyzer.h"

#include <cmath>

namespace theme {

bool DislikeAnalyzer::isDisliked(const Hct &hct)
{
    // Rounding shifts the limits: hue 89.5 counts as 90.
    const double hue = std::round(hct.hue());
    const bool huePasses = hue >= 90.0 && hue <= 111.0;
    const bool chromaPasses = std::round(hct.chroma()) > 16.0;
    const bool tonePasses = std::round(hct.tone()) < 65.0;
    return huePasses && chromaPasses && tonePasses;
}

Hct DislikeAnalyzer::fixIfDisliked(const Hct &hct)
{
    return isDisliked(hct) ? Hct::from(hct.hue(), hct.chroma(), 70.0) : hct;
}

} // namespace theme
