#pragma once

#include "theme/color_math.h"
#include "theme/viewing_conditions.h"

namespace theme {

// A colour in the CAM16 colour appearance model (Li et al., 2017) under given viewing
// conditions: hue angle, chroma, lightness J and the derived correlates.
struct Cam16 {
    double hue = 0;
    double chroma = 0;
    double j = 0;
    double q = 0;
    double m = 0;
    double s = 0;

    // The CAT16 chromatic adaptation matrix and its inverse.
    static constexpr std::array<Vec3, 3> kCat16{{
        {0.401288, 0.650173, -0.051461},
        {-0.250268, 1.204414, 0.045854},
        {-0.002079, 0.048952, 0.953127},
    }};
    static constexpr std::array<Vec3, 3> kCat16Inverse{{
        {1.86206786, -1.01125463, 0.14918677},
        {0.38752654, 0.62144744, -0.00897398},
        {-0.01584150, -0.03412294, 1.04996444},
    }};

    static Cam16 fromArgb(Argb c, const ViewingConditions &vc = ViewingConditions::standard());
    static Cam16 fromXyz(const Vec3 &xyz, const ViewingConditions &vc);

    // XYZ of the colour with lightness J, chroma and hue (degrees) under the conditions.
    static Vec3 xyzFromJch(double j, double chroma, double hue,
                           const ViewingConditions &vc = ViewingConditions::standard());
};

} // namespace theme
