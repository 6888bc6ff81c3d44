/*
 * Measures contrast between tones and solves for the tone that reaches a given ratio. Tones are
 * turned into Y, the ratio formula is rearranged for the unknown side, and the answer is turned
 * back into a tone. The searching methods return -1 on failure, which the Unsafe variants replace
 * with the end of the scale.
 */
#include "theme/contrast.h"

#include "theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace theme {

namespace {
// Rounding to 8-bit channels can lose a little contrast; the tones found keep this margin.
constexpr double kToneMargin = 0.4;
// Shortfall tolerated when the solved Y is checked again.
constexpr double kRatioSlack = 0.04;
} // namespace

double Contrast::ratioOfYs(double y1, double y2)
{
    const double lighter = std::max(y1, y2);
    const double darker = std::min(y1, y2);
    return (lighter + 5.0) / (darker + 5.0);
}

double Contrast::ratioOfTones(double toneA, double toneB)
{
    toneA = std::clamp(toneA, 0.0, 100.0);
    toneB = std::clamp(toneB, 0.0, 100.0);
    return ratioOfYs(ColorMath::yFromLstar(toneA), ColorMath::yFromLstar(toneB));
}

double Contrast::lighter(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = ColorMath::yFromLstar(tone);
    // From tone 0 and ratio 4.5, Y is 17.5, which is tone 48.9, or 49.3 with the margin.
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double real = ratioOfYs(lightY, darkY);
    if (real < ratio && std::abs(real - ratio) > kRatioSlack)
        return -1.0;
    const double result = ColorMath::lstarFromY(lightY) + kToneMargin;
    // Y is not limited beforehand: an unreachable ratio shows up here as a tone above 100.
    return (result < 0.0 || result > 100.0) ? -1.0 : result;
}

double Contrast::darker(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = ColorMath::yFromLstar(tone);
    // Becomes negative when even black is too light, which yields a negative tone and so -1.
    const double darkY = (lightY + 5.0) / ratio - 5.0;
    const double real = ratioOfYs(lightY, darkY);
    if (real < ratio && std::abs(real - ratio) > kRatioSlack)
        return -1.0;
    const double result = ColorMath::lstarFromY(darkY) - kToneMargin;
    return (result < 0.0 || result > 100.0) ? -1.0 : result;
}

double Contrast::lighterUnsafe(double tone, double ratio)
{
    const double result = lighter(tone, ratio);
    return result < 0.0 ? 100.0 : result;
}

double Contrast::darkerUnsafe(double tone, double ratio)
{
    const double result = darker(tone, ratio);
    return result < 0.0 ? 0.0 : result;
}

} // namespace theme
