/*
 * Converts colours between XYZ and the CAM16 correlates under given viewing conditions. fromXyz()
 * adapts the channels, compresses them and derives hue, lightness and chroma; xyzFromJch() undoes
 * these steps in reverse order. Both must use the same constants and the same conditions, or a
 * colour does not survive the round trip.
 */
#include "theme/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace theme {

namespace {
// Degrees per radian: multiplying turns radians into degrees, dividing turns degrees into radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

double eccentricity(double hueDegrees)
{
    // The cosine lies between -1 and 1, so the result stays between 0.7 and 1.2.
    return 0.25 * (std::cos(hueDegrees / kDegrees + 2.0) + 3.8);
}
} // namespace

Cam16 Cam16::fromArgb(Argb c, const ViewingConditions &vc)
{
    return fromXyz(ColorMath::xyzFromArgb(c), vc);
}

Cam16 Cam16::fromXyz(const Vec3 &xyz, const ViewingConditions &vc)
{
    const Vec3 rgbC = ColorMath::multiply(xyz, kCat16);
    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double d = vc.rgbD[i] * rgbC[i];
        // The magnitude is raised and the sign put back afterwards, because a negative base with a
        // fractional exponent gives NaN. The compressed value stays below 400: af = 27.13 gives
        // 200.
        const double af = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
        rgbA[i] = ColorMath::signum(d) * 400.0 * af / (af + 27.13);
    }
    const double a = (11.0 * rgbA[0] - 12.0 * rgbA[1] + rgbA[2]) / 11.0;
    const double b = (rgbA[0] + rgbA[1] - 2.0 * rgbA[2]) / 9.0;
    const double u = (20.0 * rgbA[0] + 20.0 * rgbA[1] + 21.0 * rgbA[2]) / 20.0;
    const double p2 = (40.0 * rgbA[0] + 20.0 * rgbA[1] + rgbA[2]) / 20.0;

    Cam16 cam;
    cam.hue = ColorMath::sanitizeDegrees(std::atan2(b, a) * kDegrees);
    const double ac = p2 * vc.nbb;
    cam.j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    cam.q = 4.0 / vc.c * std::sqrt(cam.j / 100.0) * (vc.aw + 4.0) * vc.flRoot;
    // A hue of 10 becomes 370. The cosine repeats every 360 degrees, so xyzFromJch() can pass its
    // hue without this shift.
    const double huePrime = cam.hue < 20.14 ? cam.hue + 360.0 : cam.hue;
    const double p1 = 50000.0 / 13.0 * eccentricity(huePrime) * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    cam.m = cam.chroma * vc.flRoot;
    cam.s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
    return cam;
}

Vec3 Cam16::xyzFromJch(double j, double chroma, double hue, const ViewingConditions &vc)
{
    // Zero lightness would divide by zero, so black gets no colourfulness. Otherwise this reverses
    // the chroma formula: j = 25 and chroma = 30 give 30 / 0.5 = 60.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = hue / kDegrees;
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eccentricity(hue) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    // With t = 0 gamma is 0, so a and b vanish and the three channels come out equal, a grey.
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const Vec3 rgbA{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                    (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                    (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 rgbF{};
    for (int i = 0; i < 3; ++i) {
        // Reverses the compression: 200 gives 27.13 again. A magnitude above 400 would turn the
        // quotient negative, and the clamp keeps NaN out of the power.
        const double base = std::max(0.0, 27.13 * std::abs(rgbA[i]) / (400.0 - std::abs(rgbA[i])));
        const double rgbC =
            ColorMath::signum(rgbA[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
        rgbF[i] = rgbC / vc.rgbD[i];
    }
    return ColorMath::multiply(rgbF, kCat16Inverse);
}

} // namespace theme
