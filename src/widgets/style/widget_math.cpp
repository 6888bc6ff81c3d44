/*
 * Works out layout, progress, colour and shadow values for small widgets from the arguments alone,
 * keeping no state between calls. Progress, colour channels and shadow strength are clamped to
 * their ranges. The shadow functions return lists ordered from the page edge or from the outermost
 * fill.
 */
#include "widgets/style/widget_math.h"

#include "theme/color_ops.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSnackBarInset = 16.0;
constexpr double kSnackBarWideFrom = 600.0;
constexpr double kSnackBarWideWidth = 300.0;
} // namespace

WidgetMath::Margins WidgetMath::snackBarMargins(double viewWidth)
{
    // A view 800 wide gets a right margin of 800 - 300 - 16 = 484, which leaves the bar from 16 to
    // 316.
    const double right = viewWidth < kSnackBarWideFrom
                             ? kSnackBarInset
                             : viewWidth - kSnackBarWideWidth - kSnackBarInset;
    return {kSnackBarInset, 0.0, right, kSnackBarInset};
}

bool WidgetMath::usageVisible(bool hasInfo, double upload, double download, double total)
{
    return hasInfo && (upload + download != 0 || total != 0);
}

double WidgetMath::usageProgress(double upload, double download, double total)
{
    // Written as a negation so that a NaN total also gives 0.
    if (!(total > 0))
        return 0.0;
    const double progress = (upload + download) / total;
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

theme::Argb WidgetMath::applyColorMatrix(theme::Argb pixel,
                                         const std::array<std::array<double, 5>, 4> &matrix)
{
    using theme::ColorMath;
    const std::array<double, 4> in{double(ColorMath::red(pixel)), double(ColorMath::green(pixel)),
                                   double(ColorMath::blue(pixel)), double(ColorMath::alpha(pixel))};
    std::array<int, 4> out{};
    for (std::size_t row = 0; row < 4; ++row) {
        double value = matrix[row][4];
        for (std::size_t col = 0; col < 4; ++col)
            value += matrix[row][col] * in[col];
        // White under kLumaMatrix comes to 255 + 30 = 285 and is cut to 255; pure red comes to
        // 84.213 and gives 84.
        out[row] = std::clamp(int(std::lround(value)), 0, 255);
    }
    return ColorMath::fromRgb(out[0], out[1], out[2], out[3]);
}

std::vector<theme::Argb> WidgetMath::edgeShadowColumns(const std::vector<theme::Argb> &colors,
                                                       int width)
{
    std::vector<theme::Argb> columns;
    if (colors.size() < 2 || width <= 0)
        return columns;
    const double bandWidth = double(width) / double(colors.size() - 1);
    std::size_t band = 0;
    columns.reserve(std::size_t(width));
    for (int dx = 0; dx < width; ++dx) {
        // The band stops at the last pair, which keeps colors[band + 1] in range. Three colours
        // over 8 columns make bands of 4, so column 5 is a quarter of the way from the second
        // colour to the third.
        if (std::size_t(std::floor(dx / bandWidth)) != band && band + 2 < colors.size())
            ++band;
        const double t = std::fmod(dx, bandWidth) / bandWidth;
        columns.push_back(theme::ColorOps::lerp(colors[band], colors[band + 1], t));
    }
    return columns;
}

std::vector<double> WidgetMath::softShadowSteps(double strength, int blur)
{
    strength = std::clamp(strength, 0.0, 1.0);
    blur = std::max(blur, 0);
    // The opacity wanted at `distance` pixels outside the shape.
    const auto wanted = [strength, blur](int distance) {
        const double fade = 1.0 - double(distance) / double(blur + 1);
        return strength * 0.5 * fade * fade;
    };
    std::vector<double> steps;
    steps.reserve(std::size_t(blur) + 1);
    for (int grown = blur; grown >= 0; --grown) {
        // Fills drawn over each other cover 1 - (1 - a)(1 - b)...: this fill brings the
        // cover of the ones outside it up to the opacity wanted here.
        const double outside = grown == blur ? 0.0 : wanted(grown + 1);
        // With strength 1 and blur 1 the wanted covers are 0.125 and 0.5, so the fills are 0.125
        // and 1 - 0.5 / 0.875, about 0.43.
        steps.push_back(1.0 - (1.0 - wanted(grown)) / (1.0 - outside));
    }
    return steps;
}
