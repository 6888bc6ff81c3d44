#pragma once

#include "theme/color_math.h"

namespace theme {

// The CAM16 viewing conditions: everything of the appearance model that depends on the
// surround and not on the colour, computed once.
struct ViewingConditions {
    double n = 0;
    double aw = 0;
    double nbb = 0;
    double ncb = 0;
    double c = 0;
    double nc = 0;
    Vec3 rgbD{};
    double fl = 0;
    double flRoot = 0;
    double z = 0;

    static ViewingConditions make(const Vec3 &whitePoint, double adaptingLuminance,
                                  double backgroundLstar, double surround,
                                  bool discountingIlluminant);

    // sRGB white, an adapting luminance of 200/pi times the luminance of a mid grey (L* 50),
    // a mid-grey background and an average surround: the conditions of a display in an
    // ordinarily lit room.
    static const ViewingConditions &standard();
};

} // namespace theme
