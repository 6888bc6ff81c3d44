/*
 * Computes positions, sizes and closing decisions for overlays from the arguments alone, keeping
 * no state. Lengths are in pixels, and animation progress is put through a Motion curve before it
 * is used.
 */
#include "widgets/navigation/overlay_layout.h"

#include "widgets/style/motion.h"

#include <algorithm>
#include <cmath>

OverlayLayout::OverlayLayout(QObject *parent)
    : QObject(parent)
{
}

namespace {
// clamp(value, low, high) where high may be below low: the low bound wins.
double clampLowFirst(double value, double low, double high)
{
    // std::clamp is undefined when high is below low; here 50 held to 0..-20 gives 0.
    return std::max(low, std::min(value, high));
}
} // namespace

QPointF OverlayLayout::placePopup(QSizeF area, QSizeF popup, QPointF reference)
{
    // In an area 800 wide, a popup 200 wide with reference x 900 would start at 700 and is held to
    // 800 - 16 - 200 = 584.
    const double x = clampLowFirst(reference.x() - popup.width(), 0,
                                   area.width() - kPopupMargin - popup.width());
    const double y = clampLowFirst(reference.y(), 0, area.height() - kPopupMargin - popup.height());
    return {x, y};
}

QPointF OverlayLayout::popupReference(QPointF triggerTopLeft, QPointF offset)
{
    return triggerTopLeft + offset + kPopupAnchorShift;
}

double OverlayLayout::dialogContentWidth(double windowWidth)
{
    // A window 320 wide gives 280, one 1000 wide gives 300, one 30 wide gives 0.
    return clampLowFirst(windowWidth - 40, 0, 300);
}

double OverlayLayout::dialogContentMaxHeight(double windowHeight)
{
    return std::max(0.0, std::min(windowHeight - 40, 500.0));
}

bool OverlayLayout::isMobile(double windowWidth)
{
    return windowWidth <= kMobileMaxWidth;
}

double OverlayLayout::sideSheetMaxWidth(std::optional<double> maxWidth)
{
    return maxWidth.value_or(kSideSheetWidth);
}

double OverlayLayout::sideSheetX(double areaWidth, double sheetWidth, double progress)
{
    // With area 1000 and sheet 360, the edge moves from 1000 when closed to 640 when open.
    return areaWidth - sheetWidth * Motion::transform(Motion::standardDecelerate(), progress);
}

double OverlayLayout::sideSheetBarrierOpacity(double progress)
{
    return kSideSheetBarrier * Motion::transform(Motion::ease(), progress);
}

bool OverlayLayout::bottomSheetDragCloses(double dragged, double sheetHeight, double velocity)
{
    if (velocity > kSheetFlingVelocity)
        return true;
    // Written as a negation so that a NaN height is refused along with zero and negative ones.
    if (velocity < -kSheetFlingVelocity || !(sheetHeight > 0))
        return false;
    return dragged > sheetHeight / 2;
}
