#include "theme/hct_solver.h"

#include "theme/cam16.h"

#include <cmath>
#include <optional>

namespace theme {

namespace {
constexpr double kLuminanceTolerance = 0.002;
constexpr double kGamutSlack = 0.01;

bool inGamut(const Vec3 &linear)
{
    for (double channel : linear) {
        if (!std::isfinite(channel) || channel < -kGamutSlack || channel > 100.0 + kGamutSlack)
            return false;
    }
    return true;
}

// Linear RGB of the colour with the hue and chroma whose luminance is y, or none when no
// lightness reaches y. Y grows with J at a fixed hue and chroma, so Newton's method on J
// (with Y taken as roughly proportional to J squared) falls back to bisection.
std::optional<Vec3> linearForLuminance(double hue, double chroma, double y)
{
    auto luminanceAt = [&](double j) { return Cam16::xyzFromJch(j, chroma, hue)[1]; };
    double j = std::sqrt(y) * 11.0;
    for (int i = 0; i < 8 && j > 0 && std::isfinite(j); ++i) {
        const double fnj = luminanceAt(j);
        if (std::abs(fnj - y) < kLuminanceTolerance)
            return ColorMath::linearFromXyz(Cam16::xyzFromJch(j, chroma, hue));
        if (fnj <= 0)
            break;
        j -= (fnj - y) * j / (2.0 * fnj);
    }
    double low = 0.0;
    double high = 200.0;
    if (luminanceAt(high) < y)
        return std::nullopt;
    for (int i = 0; i < 80; ++i) {
        const double mid = (low + high) / 2.0;
        const double fnj = luminanceAt(mid);
        if (std::abs(fnj - y) < kLuminanceTolerance)
            return ColorMath::linearFromXyz(Cam16::xyzFromJch(mid, chroma, hue));
        (fnj < y ? low : high) = mid;
    }
    return std::nullopt;
}
} // namespace

Argb HctSolver::solveToArgb(double hue, double chroma, double tone)
{
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return ColorMath::fromLstar(tone);
    hue = ColorMath::sanitizeDegrees(hue);
    const double y = ColorMath::yFromLstar(tone);

    if (const auto exact = linearForLuminance(hue, chroma, y); exact && inGamut(*exact))
        return ColorMath::fromLinearRgb(*exact);

    // The grey of that luminance is always inside; bisect towards the requested chroma.
    Vec3 best{y, y, y};
    double low = 0.0;
    double high = chroma;
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2.0;
        const auto candidate = linearForLuminance(hue, mid, y);
        if (candidate && inGamut(*candidate)) {
            best = *candidate;
            low = mid;
        } else {
            high = mid;
        }
    }
    return ColorMath::fromLinearRgb(best);
}

} // namespace theme
