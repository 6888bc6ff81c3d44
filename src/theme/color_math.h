#pragma once

#include <array>
#include <cstdint>

namespace theme {

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

using Vec3 = std::array<double, 3>;

// Conversions between sRGB, linear RGB, CIE XYZ, L*a*b* and L*, plus the small numeric helpers
// the colour models share. Linear RGB and XYZ are on a 0..100 scale; L* is 0..100.
class ColorMath {
public:
    static constexpr int alpha(Argb c) { return int((c >> 24) & 0xFF); }
    static constexpr int red(Argb c) { return int((c >> 16) & 0xFF); }
    static constexpr int green(Argb c) { return int((c >> 8) & 0xFF); }
    static constexpr int blue(Argb c) { return int(c & 0xFF); }
    static constexpr Argb fromRgb(int r, int g, int b, int a = 255)
    {
        return (Argb(a & 0xFF) << 24) | (Argb(r & 0xFF) << 16) | (Argb(g & 0xFF) << 8) |
               Argb(b & 0xFF);
    }
    static constexpr Argb withAlpha(Argb c, int a)
    {
        return (c & 0x00FFFFFFu) | (Argb(a & 0xFF) << 24);
    }

    // sRGB transfer function, one 8-bit channel to and from linear 0..100.
    static double linearized(int component);
    static int delinearized(double linear);

    static Argb fromLinearRgb(const Vec3 &linear);
    static Vec3 xyzFromArgb(Argb c);
    static Argb fromXyz(const Vec3 &xyz);
    static Vec3 linearFromXyz(const Vec3 &xyz);
    static Vec3 labFromArgb(Argb c);

    static double yFromLstar(double lstar);
    static double lstarFromY(double y);
    static double lstarFromArgb(Argb c);
    // The grey of the given L*.
    static Argb fromLstar(double lstar);

    static Vec3 whitePointD65() { return {95.047, 100.0, 108.883}; }

    static double sanitizeDegrees(double degrees);
    static double signum(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }
    static double lerp(double a, double b, double t) { return (1.0 - t) * a + t * b; }
    static Vec3 multiply(const Vec3 &row, const std::array<Vec3, 3> &matrix);
};

} // namespace theme
