/*
 * Checks the arithmetic behind a segmented control in three layers, without creating any item.
 * SegmentLayout turns width limits and content size into a row of segments and maps pointer
 * positions and thumb rectangles onto it. ThumbSpring gives the thumb's progress over time, also
 * as an easing curve. ThumbSlide takes such a progress and a row and returns the rectangle to
 * draw, remembering the last one so that a new run can start where the thumb was.
 */
#include "widgets/inputs/segment_layout.h"
#include "widgets/inputs/thumb_slide.h"
#include "widgets/inputs/thumb_spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using L = SegmentLayout;
// Stands for a parent that sets no upper limit on the width.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SegmentLayout, ThreeSegmentsShareAFixedWidth)
{
    // Content 40 wide fits easily: every segment takes (300 - 2) / 3, separators 1 wide.
    const auto row = L::layout(300, 300, 40, 16, 3);
    // An assertion that ends the test, because the lines below index into the vector.
    ASSERT_EQ(row.segmentX.size(), 3u);
    EXPECT_DOUBLE_EQ(row.segmentWidth, 298.0 / 3);
    EXPECT_DOUBLE_EQ(row.segmentX[0], 0);
    EXPECT_DOUBLE_EQ(row.segmentX[1], 301.0 / 3); // separator at 298/3
    EXPECT_DOUBLE_EQ(row.segmentX[2], 602.0 / 3); // separator at 599/3
    EXPECT_DOUBLE_EQ(row.width, 300);
    EXPECT_DOUBLE_EQ(row.height, 28); // at least 28
    EXPECT_DOUBLE_EQ(L::layout(300, 300, 40, 33, 3).height, 33);
}

TEST(SegmentLayout, WidthsFollowContentUnboundedAndSqueezeWhenBounded)
{
    struct Case {
        double minW, maxW, content;
        int count;
        double segment;
    };
    const Case table[] = {
        {0, kInf, 50, 3, 70},               // unbounded: widest content + 20
        {0, 100, 80, 2, 49.5},              // asks 100 each, capped at (100 - 1) / 2
        {200, 200, 10, 4, (200 - 3) / 4.0}, // minimum share beats small content
        {0, kInf, 0, 1, 20},
    };
    // A segment asks for content + 20, is raised to its share of the minimum width and cut to its
    // share of the maximum. Shares are taken after removing the count - 1 separators: for 200 and
    // four segments, 197 / 4 = 49.25 beats the 30 asked for.
    for (const auto &c : table)
        EXPECT_DOUBLE_EQ(L::segmentWidth(c.minW, c.maxW, c.content, c.count), c.segment)
            << c.maxW << " " << c.content;
    // Three segments of 50 + 20 and two separators: 210 + 2.
    EXPECT_DOUBLE_EQ(L::intrinsicWidth(50, 3), 212);
    // With no segments there is nothing to divide by; the row still takes the minimum width and
    // the minimum height.
    const auto empty = L::layout(120, 300, 0, 0, 0);
    EXPECT_TRUE(empty.segmentX.empty());
    EXPECT_DOUBLE_EQ(empty.width, 120);
    EXPECT_DOUBLE_EQ(empty.height, 28);
}

TEST(SegmentLayout, PositionsMapToTheFirstSegmentReachingThem)
{
    const auto row = L::layout(300, 300, 40, 16, 3);
    struct Case {
        double dx;
        int index;
    };
    const Case table[] = {
        {-20, 0},
        {0, 0},
        {298.0 / 3, 0},       // right edge belongs to it
        {298.0 / 3 + 0.5, 1}, // inside the gap: the segment on the right
        {150, 1},
        {599.0 / 3 + 0.5, 2},
        {299.9, 2},
        {500, 2},
    };
    // The answer is the first segment whose right edge is at or beyond dx, and the last one when
    // none is. That is why a position in a separator goes to the right and 500 still gives 2.
    for (const auto &c : table)
        EXPECT_EQ(L::closestSegment(row, c.dx), c.index) << c.dx;
    EXPECT_EQ(L::toScreenOrder(0, 3, true), 2);
    EXPECT_EQ(L::toScreenOrder(0, 3, false), 0);
}

TEST(SegmentLayout, LocationsFollowTextDirection)
{
    using Loc = L::Location;
    // Arguments are logical index, count and right-to-left. The index is mirrored first, so index
    // 2 of 3 is leftmost in right-to-left text. A lone segment is both ends at once and counts as
    // leftmost.
    EXPECT_EQ(L::contentLocation(0, 3, false), Loc::Leftmost);
    EXPECT_EQ(L::contentLocation(2, 3, false), Loc::Rightmost);
    EXPECT_EQ(L::contentLocation(2, 3, true), Loc::Leftmost);
    EXPECT_EQ(L::contentLocation(0, 3, true), Loc::Rightmost);
    EXPECT_EQ(L::contentLocation(1, 3, true), Loc::Inbetween);
    EXPECT_EQ(L::contentLocation(0, 1, false), Loc::Leftmost);
    EXPECT_EQ(L::thumbLocation(0, 3), Loc::Leftmost);
    EXPECT_EQ(L::thumbLocation(2, 3), Loc::Rightmost);
    EXPECT_EQ(L::thumbLocation(1, 3), Loc::Inbetween);
}

TEST(SegmentLayout, HeldThumbShrinksTowardsTheOuterEdge)
{
    const QRectF thumb(0, 0, 100, 28);
    const QRectF left = L::scaledThumb(thumb, L::Location::Leftmost, 0.95);
    // The side touching the row's end stays put and the other gives way: 100 * 0.95 = 95 from the
    // left. Vertically the thumb shrinks around its centre, 28 * 0.95 = 26.6.
    EXPECT_DOUBLE_EQ(left.left(), 0);
    EXPECT_DOUBLE_EQ(left.width(), 95);
    EXPECT_DOUBLE_EQ(left.center().y(), 14);
    const QRectF right = L::scaledThumb(thumb, L::Location::Rightmost, 0.95);
    EXPECT_DOUBLE_EQ(right.right(), 100);
    const QRectF middle = L::scaledThumb(thumb, L::Location::Inbetween, 0.95);
    EXPECT_DOUBLE_EQ(middle.center().x(), 50);
    EXPECT_DOUBLE_EQ(middle.height(), 26.6);
    EXPECT_EQ(L::scaledThumb(thumb, L::Location::Leftmost, 1.0), thumb);

    const auto row = L::layout(300, 300, 40, 16, 3);
    // The thumb is one unit wider than its segment on both sides, so it covers the separators, and
    // at the ends it reaches just outside the row.
    EXPECT_EQ(L::thumbTarget(row, 0), QRectF(-1, 0, 298.0 / 3 + 2, 28));
}

TEST(SegmentLayout, PressesAreLetGoFiftyBeyondTheBox)
{
    const QSizeF box(300, 28);
    struct Case {
        QPointF position;
        bool tooFar;
    };
    const Case table[] = {
        {{150, 14}, false},  {{-50, 14}, false}, {{-50.1, 14}, true}, {{350, 28}, false},
        {{150, 78.5}, true}, {{330, 68}, false}, {{340, 70}, true}, // 40² + 42² > 2500
    };
    // What counts is the straight distance to the nearest point of the box, and exactly 50 is
    // still allowed: (330, 68) is 30 and 40 away, which makes 50.
    for (const auto &c : table)
        EXPECT_EQ(L::hasDraggedTooFar(box, c.position), c.tooFar)
            << c.position.x() << "," << c.position.y();
}

TEST(ThumbSpring, ThumbSpringSettlesWithoutOvershoot)
{
    const ThumbSpring &spring = ThumbSpring::thumb();
    EXPECT_DOUBLE_EQ(spring.position(0), 0);
    EXPECT_NEAR(spring.velocity(0), 0, 1e-9);
    double last = 0;
    for (int ms = 1; ms <= 1000; ++ms) {
        const double x = spring.position(ms / 1000.0);
        EXPECT_GE(x, last) << ms; // critically damped: never turns back
        EXPECT_LE(x, 1.0) << ms;
        last = x;
    }
    // ω = √503.551 ≈ 22.44 per second: half way after about 75 ms.
    EXPECT_NEAR(spring.position(0.075), 1 - (1 + 22.44 * 0.075) * std::exp(-22.44 * 0.075), 1e-3);
    // The settle time is the first whole millisecond at which the spring counts as done, hence the
    // check that one millisecond earlier it does not.
    const int settle = spring.settleMilliseconds();
    EXPECT_GT(settle, 450);
    EXPECT_LT(settle, 650);
    EXPECT_TRUE(spring.isDone(settle / 1000.0));
    EXPECT_FALSE(spring.isDone((settle - 1) / 1000.0));

    const QEasingCurve curve = ThumbSpring::easingCurve();
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1), 1);
    // The curve spreads the settle time over progress 0 to 1, so 0.5 means settle / 2
    // milliseconds, or settle / 2000 seconds. An animation using it must run for the settle time
    // to move like the spring.
    EXPECT_NEAR(curve.valueForProgress(0.5), spring.position(settle / 2000.0), 1e-9);
}

TEST(ThumbSpring, UnderAndOverDampedSpringsReachTheEnd)
{
    // Critical damping is 2 * √(stiffness * mass): about 44.7 for stiffness 500, so 10 overshoots,
    // and 20 for stiffness 100, so 40 creeps towards the end.
    const ThumbSpring bouncy(1, 500, 10);
    const ThumbSpring sluggish(1, 100, 40);
    bool overshot = false;
    for (int ms = 0; ms < 3000; ++ms)
        overshot = overshot || bouncy.position(ms / 1000.0) > 1.0;
    EXPECT_TRUE(overshot);
    EXPECT_NEAR(bouncy.position(3), 1, 1e-3);
    EXPECT_NEAR(sluggish.position(3), 1, 1e-3);
    EXPECT_LT(sluggish.position(0.1), ThumbSpring::thumb().position(0.1));
}

TEST(ThumbSlide, SlidesFromTheLastThumbAndTurnsTowardsAMovedTarget)
{
    const auto row = L::layout(300, 300, 40, 16, 3);
    const QRectF first = L::thumbTarget(row, 0);
    const QRectF last = L::thumbTarget(row, 2);
    ThumbSlide slide;
    // At rest the thumb sits on its target; no highlight draws nothing and forgets the place.
    EXPECT_EQ(slide.frame(first, false, 0, row), first);

    // A restart keeps the last rectangle, here the one at rest on the first segment, and the next
    // frame takes it as the start.
    slide.restart();
    EXPECT_EQ(slide.frame(last, true, 0.0, row), first);
    EXPECT_DOUBLE_EQ(slide.frame(last, true, 0.5, row)->left(), (first.left() + last.left()) / 2);
    // The target moves half way: the rest of the run covers the way from here to there.
    const QRectF middle = L::thumbTarget(row, 1);
    // Copied before the next call, since each frame replaces the remembered rectangle.
    const QRectF here = *slide.lastRect();
    EXPECT_EQ(slide.frame(middle, true, 0.5, row), here);
    // The run was redirected at 0.5, so 0.75 is (0.75 - 0.5) / (1 - 0.5), half of what remained.
    // Without this rescaling the thumb would jump when its target changes.
    EXPECT_DOUBLE_EQ(slide.frame(middle, true, 0.75, row)->left(),
                     (here.left() + middle.left()) / 2);
    EXPECT_EQ(slide.frame(middle, true, 1.0, row), middle);
    EXPECT_EQ(slide.frame(middle, false, 1.0, row), middle);

    EXPECT_FALSE(slide.frame(std::nullopt, false, 0, row));
    slide.restart();
    EXPECT_EQ(slide.frame(last, true, 0.0, row), last); // no old place: starts at its target
}

TEST(ThumbSlide, OldThumbIsPulledInsideTheRow)
{
    const auto row = L::layout(300, 300, 40, 16, 3);
    EXPECT_FALSE(L::moveThumbRectInBound(std::nullopt, row));
    // The limits are the row widened by one on both sides, from -1 to 301, the same overhang a
    // target has. Top and height are always taken from the row.
    EXPECT_EQ(L::moveThumbRectInBound(QRectF(-30, 5, 400, 10), row), QRectF(-1, 0, 302, 28));
    EXPECT_EQ(L::moveThumbRectInBound(QRectF(50, 5, 40, 10), row), QRectF(50, 0, 40, 28));
}
