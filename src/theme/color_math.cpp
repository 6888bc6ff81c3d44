/*
 * Converts packed colours to XYZ, L*a*b* and L* and back. The forward path unpacks the channels,
 * undoes the sRGB curve and applies a matrix; the way back applies the inverse matrix, re-encodes
 * and rounds, so out-of-gamut colours are clipped channel by channel. L* and L*a*b* share the
 * curve in labF. Alpha is dropped on the way in and comes back as 255.
 */
#include "theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace theme {

namespace {
// IEC 61966-2-1 primaries with the D65 white point.
constexpr std::array<Vec3, 3> kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
// Inverse of kSrgbToXyz up to rounding; change the two together or round trips drift.
constexpr std::array<Vec3, 3> kXyzToSrgb{{
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
}};

// CIE L*a*b* companding with the exact 216/24389 and 24389/27 constants.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t)
{
    // The straight segment gives 16/116 at t = 0, which makes L* exactly 0 for black.
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInvF(double ft)
{
    const double ft3 = ft * ft * ft;
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}
} // namespace

double ColorMath::linearized(int component)
{
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int ColorMath::delinearized(double linear)
{
    const double normalized = linear / 100.0;
    // Negative input takes the linear branch, so pow never sees a negative base.
    const double encoded = normalized <= 0.0031308
                               ? normalized * 12.92
                               : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::round(encoded * 255.0)), 0, 255);
}

Argb ColorMath::fromLinearRgb(const Vec3 &linear)
{
    return fromRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

Vec3 ColorMath::xyzFromArgb(Argb c)
{
    const Vec3 linear{linearized(red(c)), linearized(green(c)), linearized(blue(c))};
    return multiply(linear, kSrgbToXyz);
}

Argb ColorMath::fromXyz(const Vec3 &xyz)
{
    return fromLinearRgb(linearFromXyz(xyz));
}

Vec3 ColorMath::linearFromXyz(const Vec3 &xyz)
{
    return multiply(xyz, kXyzToSrgb);
}

Vec3 ColorMath::labFromArgb(Argb c)
{
    const Vec3 xyz = xyzFromArgb(c);
    const Vec3 white = whitePointD65();
    const double fx = labF(xyz[0] / white[0]);
    const double fy = labF(xyz[1] / white[1]);
    const double fz = labF(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ColorMath::yFromLstar(double lstar)
{
    // For L* 50, 66/116 cubed is about 0.184, so Y is about 18.4.
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double ColorMath::lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double ColorMath::lstarFromArgb(Argb c)
{
    return lstarFromY(xyzFromArgb(c)[1]);
}

Argb ColorMath::fromLstar(double lstar)
{
    const int component = delinearized(yFromLstar(lstar));
    return fromRgb(component, component, component);
}

double ColorMath::sanitizeDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

// Treats the vector as a column: each output is its dot product with one matrix row, so matrices
// must be stored row by row.
Vec3 ColorMath::multiply(const Vec3 &row, const std::array<Vec3, 3> &matrix)
{
    Vec3 out{};
    for (int i = 0; i < 3; ++i)
        out[i] = row[0] * matrix[i][0] + row[1] * matrix[i][1] + row[2] * matrix[i][2];
    return out;
}

} // namespace theme
