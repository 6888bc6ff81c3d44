#pragma once

#include "theme/hct.h"

namespace theme {

// Dark yellow-greens (the colours of bile and mould) are widely disliked; a tertiary colour
// derived from a seed is lightened out of that region.
class DislikeAnalyzer {
public:
    static bool isDisliked(const Hct &hct);
    static Hct fixIfDisliked(const Hct &hct);
};

} // namespace theme
