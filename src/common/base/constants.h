#pragma once

#include <algorithm>

// Layout and drawing values the screens share. Sizes are unscaled: `sizeScale` is the
// text-scale size factor of the theme helpers (1.0 at the normal text size).

// Height of the window's own title strip.
inline constexpr double kHeaderHeight = 28.0;

// The background blur behind sheets and dialogs: Gaussian, this sigma in both directions,
// edges mirrored.
inline constexpr double kCommonFilterSigma = 5.0;

// Padding of the dashboard's information cards on all four sides.
inline constexpr double baseInfoEdgeInsets(double sizeScale = 1.0)
{
    return 16.0 * sizeScale;
}

// The height of n stacked dashboard rows: rows of 84 with gaps of 16; none for n = 0.
inline constexpr double getWidgetHeight(int rows, double sizeScale = 1.0)
{
    return std::max(0.0, rows * 84.0 + (rows - 1) * 16.0) * sizeScale;
}

// The desktop has no text-size setting apart from the system font, which Qt already
// applies, so the platform's text scale factor is 1.
inline constexpr double defaultTextScaleFactor = 1.0;
