/*
 * Computes the constants of the CAM16 model that depend only on the surroundings. make() works in
 * dependency order: the adaptation factors rgbD and fl, then the background terms, and last the
 * white response aw, which needs all of these. standard() holds the one shared set for a usual
 * display.
 */
#include "theme/viewing_conditions.h"

#include "theme/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace theme {

ViewingConditions ViewingConditions::make(const Vec3 &whitePoint, double adaptingLuminance,
                                          double backgroundLstar, double surround,
                                          bool discountingIlluminant)
{
    ViewingConditions vc;
    // The floor keeps n above zero; a black background would otherwise make the division for nbb
    // below blow up.
    backgroundLstar = std::max(0.1, backgroundLstar);
    const Vec3 rgbW = ColorMath::multiply(whitePoint, Cam16::kCat16);
    // Surround 2 gives f = 1.0 and so c = 0.69, while surround 0 gives f = 0.8 and c = 0.525.
    const double f = 0.8 + surround / 10.0;
    vc.c = f >= 0.9 ? ColorMath::lerp(0.59, 0.69, (f - 0.9) * 10.0)
                    : ColorMath::lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d = discountingIlluminant
                   ? 1.0
                   : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    // d is the degree of adaptation to the white point: at 1 a channel is scaled fully by 100 /
    // rgbW, at 0 its factor is 1.
    d = std::clamp(d, 0.0, 1.0);
    vc.nc = f;
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    vc.n = ColorMath::yFromLstar(backgroundLstar) / whitePoint[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;
    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}

const ViewingConditions &ViewingConditions::standard()
{
    // Built on the first call and shared from then on; C++ makes the initialisation of a local
    // static thread-safe. The adapting luminance comes to about 11.7.
    static const ViewingConditions conditions =
        make(ColorMath::whitePointD65(),
             200.0 / std::numbers::pi * ColorMath::yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return conditions;
}

} // namespace theme
