/*
 * Pins the numbers behind overlay placement: where a popup sits, how large a dialog gets, which
 * kind of sheet a window width calls for, and how sheets slide and close. The functions under test
 * are static and take plain values, so no navigator or window is created. Most cases sit on or
 * beside a limit, where a changed comparison or margin would show first.
 */
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/overlay_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(OverlayLayout, PopupStaysInsideItsArea)
{
    struct Case {
        const char *name;
        QSizeF area, popup;
        QPointF reference;
        QPointF at;
    };
    // The left edge is the reference less the popup's width, the top is the reference itself, and
    // both are held between 0 and the area less the popup less 16. For the far right case 1000 -
    // 240 = 760 is cut to 1000 - 240 - 16 = 744. When the upper bound is negative, as in 200 - 240
    // - 16 = -56, 0 wins.
    const std::vector<Case> table{
        {"right edge lines up with the reference", {1000, 700}, {240, 100}, {500, 50}, {260, 50}},
        {"far right keeps 16 from the edge", {1000, 700}, {240, 100}, {1000, 50}, {744, 50}},
        {"never left of the area", {1000, 700}, {240, 100}, {100, 50}, {0, 50}},
        {"near the bottom is lifted 16 clear", {1000, 700}, {240, 100}, {500, 650}, {260, 584}},
        {"never above the area", {1000, 700}, {240, 100}, {500, -30}, {260, 0}},
        // Larger than the area less the margin: the bounds cross, the start stays visible.
        {"too wide starts at the left", {200, 700}, {240, 100}, {150, 50}, {0, 50}},
        {"too tall starts at the top", {1000, 90}, {240, 100}, {500, 40}, {260, 0}},
        {"too big both ways", {100, 50}, {240, 100}, {90, 30}, {0, 0}},
    };
    for (const Case &c : table) {
        EXPECT_EQ(OverlayLayout::placePopup(c.area, c.popup, c.reference), c.at) << c.name;
    }
}

TEST(OverlayLayout, PopupReferenceFollowsTheTriggerAndTheOpenOffset)
{
    // A trigger 48 wide: the popup's right edge on the trigger's, its top 8 above.
    EXPECT_EQ(OverlayLayout::popupReference({900, 100}, {0, 0}), QPointF(948, 92));
    EXPECT_EQ(OverlayLayout::popupReference({900, 100}, {0, 20}), QPointF(948, 112));
    // The offset is added on both axes: 948 - 20 = 928 and 92 + 20 = 112.
    EXPECT_EQ(OverlayLayout::popupReference({900, 100}, {-20, 20}), QPointF(928, 112));
    // Entrance: 10 higher, 70 % size, 10 % opacity at the start; in place at the end.
    EXPECT_DOUBLE_EQ(OverlayLayout::popupShift(0), -10);
    EXPECT_DOUBLE_EQ(OverlayLayout::popupScale(0), 0.7);
    EXPECT_DOUBLE_EQ(OverlayLayout::popupOpacity(0), 0.1);
    EXPECT_DOUBLE_EQ(OverlayLayout::popupShift(1), 0);
    EXPECT_DOUBLE_EQ(OverlayLayout::popupScale(1), 1);
    EXPECT_DOUBLE_EQ(OverlayLayout::popupOpacity(1), 1);
}

TEST(OverlayLayout, DialogBoxFollowsTheWindow)
{
    struct Case {
        double window, width;
    };
    // The window less 40, at most 300 and never below 0: 300 gives 260, 340 just reaches the cap,
    // and 30 gives 0, not -10.
    for (const Case &c : std::vector<Case>{{300, 260}, {340, 300}, {1200, 300}, {30, 0}})
        EXPECT_DOUBLE_EQ(OverlayLayout::dialogContentWidth(c.window), c.width) << c.window;
    // The same margin of 40 with a cap of 500. The width field holds the expected height here.
    for (const Case &c : std::vector<Case>{{400, 360}, {540, 500}, {1000, 500}, {20, 0}})
        EXPECT_DOUBLE_EQ(OverlayLayout::dialogContentMaxHeight(c.window), c.width) << c.window;
}

TEST(OverlayLayout, SheetsAreRoutedByWindowWidth)
{
    struct Case {
        double width;
        bool forceFull;
        Route::Kind sheet, extend;
    };
    // A width of exactly 600 still counts as narrow. Forcing full turns only the extend route into
    // a page, even at 1400. NaN compares false with everything, and the expected result is the
    // side sheet.
    const std::vector<Case> table{
        {320, false, Route::BottomSheet, Route::Page},
        {600, false, Route::BottomSheet, Route::Page},
        {600.5, false, Route::SideSheet, Route::SideSheet},
        {840, false, Route::SideSheet, Route::SideSheet},
        {1400, true, Route::SideSheet, Route::Page},
        {std::numeric_limits<double>::quiet_NaN(), false, Route::SideSheet, Route::SideSheet},
    };
    for (const Case &c : table) {
        EXPECT_EQ(Navigator::sheetKind(c.width), c.sheet) << c.width;
        EXPECT_EQ(Navigator::extendKind(c.width, c.forceFull), c.extend) << c.width;
    }
    EXPECT_DOUBLE_EQ(OverlayLayout::sideSheetMaxWidth(std::nullopt), 360);
    EXPECT_DOUBLE_EQ(OverlayLayout::sideSheetMaxWidth(500), 500);
}

TEST(OverlayLayout, SideSheetSlidesAlongTheDecelerateCurve)
{
    // A sheet 360 wide in a window 1000 wide.
    EXPECT_DOUBLE_EQ(OverlayLayout::sideSheetX(1000, 360, 0), 1000);
    // Halfway in time the sheet has covered about 320 of its 360, against 180 for a linear slide.
    EXPECT_NEAR(OverlayLayout::sideSheetX(1000, 360, 0.5), 680, 1.5);
    EXPECT_DOUBLE_EQ(OverlayLayout::sideSheetX(1000, 360, 1), 640);
    // The curve rises fast: a quarter of the way in time is well past half the way in place.
    EXPECT_LT(OverlayLayout::sideSheetX(1000, 360, 0.25), 1000 - 360 * 0.6);
    // A narrower sheet stays flush with the right edge.
    EXPECT_DOUBLE_EQ(OverlayLayout::sideSheetX(1000, 200, 1), 800);
    // The barrier: clear, then 54 % black along the ease curve.
    EXPECT_DOUBLE_EQ(OverlayLayout::sideSheetBarrierOpacity(0), 0);
    EXPECT_NEAR(OverlayLayout::sideSheetBarrierOpacity(1), 0x8A / 255.0, 1e-9);
    // Half of the final opacity is what a linear fade would give at this point, so the eased one
    // must be above it.
    EXPECT_GT(OverlayLayout::sideSheetBarrierOpacity(0.5), 0.5 * 0x8A / 255.0);
}

TEST(OverlayLayout, BottomSheetDragClosesOnAFlingOrPastHalfway)
{
    struct Case {
        const char *name;
        double dragged, height, velocity;
        bool closes;
    };
    // Half of 300 is 150, so at low speed 140 stays and 160 closes. A fast fling overrides the
    // distance in both directions. With no height a drag of 10 is past half, yet it must not
    // close.
    const std::vector<Case> table{
        {"slow, short of half", 140, 300, 100, false},
        {"slow, past half", 160, 300, 100, true},
        {"fast fling down", 20, 300, 900, true},
        {"fling up past half", 200, 300, -900, false},
        {"no sheet", 10, 0, 0, false},
    };
    for (const Case &c : table)
        EXPECT_EQ(OverlayLayout::bottomSheetDragCloses(c.dragged, c.height, c.velocity), c.closes)
            << c.name;
}
