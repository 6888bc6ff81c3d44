/*
 * Chooses between the user's and the system's text factor and limits the result.
 */
#include "theme/text_scale.h"

#include <algorithm>
#include <cmath>

namespace theme {

double TextScale::effectiveFactor(bool enabled, double userScale, double systemScale)
{
    const double factor = enabled ? userScale : systemScale;
    // std::clamp would let NaN through, and infinity falls back to 1.0 instead of kMax.
    if (!std::isfinite(factor))
        return 1.0;
    return std::clamp(factor, kMin, kMax);
}

} // namespace theme
