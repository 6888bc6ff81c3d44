#pragma once

#include "theme/color_math.h"

#include <array>
#include <vector>

// Arithmetic of the small components, kept apart from QML so it can be checked with tables.
class WidgetMath {
public:
    // Snack bars float at the bottom: 16 from the left, right and bottom edges, and from a
    // view 600 wide on only 300 wide at the bottom left.
    struct Margins {
        double left, top, right, bottom;
        bool operator==(const Margins &) const = default;
    };
    static Margins snackBarMargins(double viewWidth);

    // Usage bar of a subscription: hidden without information or with nothing used of no
    // quota; otherwise used / total, 0 without a quota, at most 1.
    static bool usageVisible(bool hasInfo, double upload, double download, double total);
    static double usageProgress(double upload, double download, double total);

    // The grey-out filter: each colour channel becomes the BT.709 luma of the pixel plus 30
    // (on 0..255), alpha unchanged. Rows of a 4 x 5 colour matrix.
    static constexpr std::array<std::array<double, 5>, 4> kLumaMatrix{{
        {0.2126, 0.7152, 0.0722, 0, 30},
        {0.2126, 0.7152, 0.0722, 0, 30},
        {0.2126, 0.7152, 0.0722, 0, 30},
        {0, 0, 0, 1, 0},
    }};
    static theme::Argb applyColorMatrix(theme::Argb pixel,
                                        const std::array<std::array<double, 5>, 4> &matrix);

    // Colours of the one-pixel columns of a page's edge shadow, starting at the page edge:
    // the columns step from each colour to the next over equal bands.
    static std::vector<theme::Argb> edgeShadowColumns(const std::vector<theme::Argb> &colors,
                                                      int width);

    // A soft shadow drawn as the casting shape grown by `blur`, `blur` - 1, ... 0 pixels, one
    // over the other: the opacity of each of those fills (outermost first), chosen so that
    // together they fade from half the `strength` at the shape's edge (as a blurred edge does)
    // to nothing `blur` + 1 pixels out, along (1 - distance / (blur + 1))^2.
    static std::vector<double> softShadowSteps(double strength, int blur);
};
