/*
 * Checks the arithmetic behind the grids and charts on plain values, without a window, and paints
 * the line chart into an image to read back its pixels. The grid tests place items at the lowest
 * level and then furthest left, first by column spans and then by measured sizes. Line chart
 * points are scaled to a unit square, then turned into a path or drawn; donut values go through a
 * logarithmic level so that a transition can cross magnitudes evenly. Most tests walk a table of
 * cases that carry their own expected results, so a new edge case is usually one more row.
 */
#include "widgets/charts/chart_math.h"
#include "widgets/charts/line_chart.h"
#include "widgets/grids/grid_placement.h"
#include "widgets/grids/skyline_packer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {
// Used only as input: NaN equals nothing, itself included, so an expected result holding it could
// not match.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The size check leaves this helper before an index can run past the end, but the calling test
// goes on. Coordinates are compared with a tolerance because column widths such as 310 / 3 have no
// exact binary form.
void expectRects(const std::vector<QRectF> &actual, const std::vector<QRectF> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << "item " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << "item " << i;
        EXPECT_NEAR(actual[i].width(), expected[i].width(), 1e-9) << "item " << i;
        EXPECT_NEAR(actual[i].height(), expected[i].height(), 1e-9) << "item " << i;
    }
}
} // namespace

TEST(GridPlacement, LaysOutByLowestLevelThenLeftmost)
{
    using Item = GridPlacement::Item;
    // An item gives its column span, its row span and a content height; the last counts only when
    // the row span is empty. `height` is the expected natural height of the whole grid.
    struct Case {
        const char *name;
        double width;
        int columns;
        double spacing;
        std::vector<Item> items;
        std::vector<QRectF> rects;
        double height;
    };
    // The distance from one column's left edge to the next, spacing included. A cell is therefore
    // `third - 10` wide, and a span of two `2 * third - 10`.
    const double third = 300.0 / 3 + 10.0 / 3; // (300 + 10) / 3
    // In the first case a column step is (400 + 16) / 4 = 104, so one cell is 88 and two are 2 *
    // 104 - 16 = 192. The third item needs two columns, but only column 3 is still free at level
    // 0, so it goes to level 104 on the left. The fourth item then still fills the place at x = 3
    // * 104 = 312.
    const std::vector<Case> table{
        {"four columns, 400 wide, spacing 16",
         400,
         4,
         16,
         {{2, 1, 0}, {1, 2, 0}, {2, 1, 0}, {1, 1, 0}},
         {{0, 0, 192, 88}, {208, 0, 88, 192}, {0, 104, 192, 88}, {312, 0, 88, 88}},
         192},
        {"two columns, no spacing, 72 wide",
         72,
         2,
         0,
         {{1, 2, 0}, {1, 1, 0}, {1, 1, 0}},
         {{0, 0, 36, 72}, {36, 0, 36, 36}, {36, 36, 36, 36}},
         72},
        {"three columns, 300 wide, spacing 10",
         300,
         3,
         10,
         {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}},
         {{0, 0, third - 10, third - 10},
          {third, 0, third - 10, third - 10},
          {2 * third, 0, third - 10, third - 10},
          {0, third, 2 * third - 10, third - 10},
          {0, 2 * third, 300, third - 10}},
         3 * third - 10},
        {"a span above the column count takes every column",
         400,
         4,
         16,
         {{1, 1, 0}, {9, 1, 0}},
         {{0, 0, 88, 88}, {0, 104, 400, 88}},
         192},
        {"content height sets the level",
         100,
         2,
         16,
         {{1, std::nullopt, 50}, {1, 1, 0}, {1, 1, 0}},
         {{0, 0, 42, 50}, {58, 0, 42, 42}, {58, 58, 42, 42}},
         100},
        {"a column left lower under a wide item keeps its gap",
         400,
         4,
         0,
         {{1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {1, 1, 0}},
         {{0, 0, 100, 200}, {100, 0, 100, 100}, {200, 0, 200, 100}, {100, 100, 100, 100}},
         200},
        {"no items: the spacing below nothing", 400, 4, 16, {}, {}, -16},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        const auto result =
            GridPlacement::layout(c.width, c.columns, c.spacing, c.spacing, c.items);
        expectRects(result.rects, c.rects);
        // The natural height is the highest level less one spacing, since each level includes the
        // spacing below its item. In the content height case the last item raises its column to 58
        // + 58 = 116, which leaves 100; with no items the same sum gives 0 - 16.
        EXPECT_NEAR(result.naturalHeight, c.height, 1e-9);
    }
}

TEST(GridPlacement, OriginTreatsLevelsWithinTheToleranceAsOne)
{
    using O = GridPlacement::Origin;
    // `levels` holds one height per column; the origin is the first column of the chosen run and
    // the offset at which the item starts.
    struct Case {
        std::vector<double> levels;
        int span;
        O origin;
    };
    // With levels 0, 50, 0, 0 and a span of 2, column 0 has no free neighbour, so the run starts
    // at column 2. With 30, 0, 20, 0 and a span of 4 the item has to clear the highest column and
    // starts at 30. Without columns there is no level to find, and the offset stays infinite.
    const std::vector<Case> table{
        {{10, 0, 0}, 2, {1, 0}},                         // column 0 breaks every run at level 0
        {{100.5, 100}, 1, {0, 100.5}},                   // 100 lies within the tolerance of 100.5
        {{102, 100}, 1, {1, 100}},                       // lower by more than the tolerance
        {{100, 101.0000000001}, 2, {0, 101.0000000001}}, // exactly the tolerance breaks
        {{100, 101}, 2, {0, 100}}, // a column higher by less than it joins the run
        {{0, 50, 0, 0}, 2, {2, 0}},
        {{30, 0, 20, 0}, 4, {0, 30}},
        {{}, 1, {0, std::numeric_limits<double>::infinity()}},
    };
    for (const Case &c : table) {
        const O origin = GridPlacement::origin(c.levels, c.span);
        // Exact comparison works because the expected offset is one of the given levels or
        // infinity, not a rounded sum.
        EXPECT_EQ(origin.crossAxisIndex, c.origin.crossAxisIndex)
            << ::testing::PrintToString(c.levels);
        EXPECT_EQ(origin.mainAxisOffset, c.origin.mainAxisOffset)
            << ::testing::PrintToString(c.levels);
    }
}

TEST(SkylinePacker, PacksMeasuredSizesLikeTheGrid)
{
    // Here items come with finished sizes instead of spans, and the result is one top left corner
    // per item, in input order.
    struct Case {
        const char *name;
        std::vector<QSizeF> sizes;
        QSizeF container;
        double spacing;
        std::vector<QPointF> places;
    };
    // In the second case the first two items leave everything left of x = 312 at level 104, so the
    // last one starts at x = 0 across both. In the capped case the first item brings the level to
    // 40 + 10 = 50; the second would raise it to 100, but the cap holds it at 50 and the third
    // gets the same place.
    const std::vector<Case> table{
        {"the grid's four-column example",
         {{192, 88}, {88, 192}, {192, 88}, {88, 88}},
         {400, 192},
         16,
         {{0, 0}, {208, 0}, {0, 104}, {312, 0}}},
        {"the same items in another order",
         {{88, 88}, {192, 88}, {88, 192}, {192, 88}},
         {400, 296},
         16,
         {{0, 0}, {104, 0}, {312, 0}, {0, 104}}},
        {"levels are capped at the container's height",
         {{100, 40}, {100, 40}, {100, 40}},
         {100, 50},
         10,
         {{0, 0}, {0, 50}, {0, 50}}},
        {"an item too wide for the container goes to the left edge",
         {{60, 30}, {150, 20}},
         {100, 200},
         0,
         {{0, 0}, {0, 30}}},
        {"nothing to pack", {}, {100, 100}, 0, {}},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        const auto places = SkylinePacker::pack(c.sizes, c.container, c.spacing, c.spacing);
        // A different count ends the test here, before the loop indexes both lists.
        ASSERT_EQ(places.size(), c.places.size());
        for (std::size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(places[i], c.places[i]) << "item " << i;
    }
}

// Each skyline entry is the right edge of a run and its level; a run begins where the previous one
// ends. So {99.5, 0}, {200, 50} is level 0 from 0 to 99.5 and level 50 from there to 200.
TEST(SkylinePacker, RunsShortByLessThanTheToleranceFit)
{
    // A run 99.5 wide takes an item 100 wide; one of 98.5 does not, so it goes up a level.
    EXPECT_EQ(SkylinePacker::nextOffset({{99.5, 0}, {200, 50}}, {100, 10}, 200), QPointF(0, 0));
    EXPECT_EQ(SkylinePacker::nextOffset({{98.5, 0}, {200, 50}}, {100, 10}, 200), QPointF(0, 50));
    // The leftmost run at the lowest level, a level within the tolerance counting as the first.
    EXPECT_EQ(SkylinePacker::nextOffset({{50, 10}, {100, 30}, {150, 10.5}}, {50, 10}, 150),
              QPointF(0, 10));
    // The lowest run is the last one, at level 10. Its left edge is the right edge of the run
    // before it, hence x = 100.
    EXPECT_EQ(SkylinePacker::nextOffset({{50, 20}, {100, 30}, {150, 10}}, {50, 10}, 150),
              QPointF(100, 10));
}

TEST(GridOrder, MovesOneEntryAndShiftsTheOthers)
{
    // `order` lists item numbers by position, while `from` and `to` are positions, not item
    // numbers.
    struct Case {
        std::vector<int> order;
        int from, to;
        std::vector<int> moved;
    };
    // `to` counts after the entry has been taken out: moving position 0 to 2 first leaves 1, 2, 3,
    // and inserting 0 at index 2 gives 1, 2, 0, 3. The second row starts from the first one's
    // result, as successive hovers during one drag do.
    const std::vector<Case> table{
        {{0, 1, 2, 3}, 3, 1, {0, 3, 1, 2}}, // item 3 rests on item 1
        {{0, 3, 1, 2}, 1, 0, {3, 0, 1, 2}}, // then on item 0
        {{0, 1, 2, 3}, 0, 2, {1, 2, 0, 3}}, // item 0 rests on item 2
        {{0, 1, 2, 3}, 2, 2, {0, 1, 2, 3}},
        {{0, 1, 2, 3}, 4, 0, {0, 1, 2, 3}}, // positions outside change nothing
        {{0, 1, 2, 3}, 0, -1, {0, 1, 2, 3}},
    };
    for (const Case &c : table)
        EXPECT_EQ(GridOrder::move(c.order, c.from, c.to), c.moved) << c.from << " -> " << c.to;
    EXPECT_EQ(GridOrder::identity(3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(GridOrder::identity(0).empty());
}

TEST(LineChartMath, ScalesEachAxisToTheUnitSquare)
{
    struct Case {
        const char *name;
        QList<QPointF> points;
        QList<QPointF> scaled;
    };
    // Each coordinate becomes (value - minimum) / (maximum - minimum): in the rising case y = 10
    // between 0 and 20 gives 0.5. The bounds come from all points, so unsorted input works and
    // keeps its order. An axis without extent gives 0 instead of dividing by zero. Comparisons
    // with NaN are false, so a later NaN never replaces a bound and a leading one is never
    // replaced; coordinates that cannot be scaled come out as 0.
    const std::vector<Case> table{
        {"empty", {}, {}},
        {"single point", {{5, 7}}, {{0, 0}}},
        {"rising", {{0, 0}, {5, 20}, {10, 10}}, {{0, 0}, {0.5, 1}, {1, 0.5}}},
        {"equal y", {{0, 3}, {1, 3}, {2, 3}}, {{0, 0}, {0.5, 0}, {1, 0}}},
        {"equal x", {{4, 0}, {4, 1}}, {{0, 0}, {0, 1}}},
        {"unsorted x", {{2, 0}, {0, 1}, {1, 2}}, {{1, 0}, {0, 0.5}, {0.5, 1}}},
        {"a later NaN is never a bound", {{0, 1}, {1, kNaN}, {2, 3}}, {{0, 0}, {0.5, 0}, {1, 1}}},
        {"a NaN first stays the bound", {{0, kNaN}, {1, 1}, {2, 3}}, {{0, 0}, {0.5, 0}, {1, 0}}},
    };
    for (const Case &c : table)
        EXPECT_EQ(LineChartMath::renderPoints(c.points), c.scaled) << c.name;
}

TEST(LineChartMath, PathCurvesThroughMidpointsAndEndsStraight)
{
    // Pixel y grows downwards, so the scaled value 0 lands at y = 70 and 1 at y = 0.
    const QSizeF box(100, 70);
    const QPainterPath two = LineChartMath::path({{0, 0}, {1, 1}}, box);
    ASSERT_EQ(two.elementCount(), 2);
    EXPECT_EQ(QPointF(two.elementAt(0)), QPointF(0, 70));
    EXPECT_TRUE(two.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(two.elementAt(1)), QPointF(100, 0));

    // move, quadratic (as a cubic: two control points and the end), line
    const QPainterPath three = LineChartMath::path({{0, 0}, {0.5, 1}, {1, 0}}, box);
    // One element for the move, three for the cubic and one for the line; element 3 is therefore
    // where the curve ends.
    ASSERT_EQ(three.elementCount(), 5);
    EXPECT_EQ(QPointF(three.elementAt(3)), QPointF(75, 35)); // midpoint of points 1 and 2
    EXPECT_TRUE(three.elementAt(4).isLineTo());
    EXPECT_EQ(QPointF(three.elementAt(4)), QPointF(100, 70));

    // One point: a stroke of no length at the left edge, 70 % down.
    EXPECT_EQ(LineChartMath::path({{0, 0}}, box).currentPosition(), QPointF(0, 70));
    EXPECT_TRUE(LineChartMath::path({}, box).isEmpty());
}

TEST(LineChartMath, InterpolatesByIndexAndKeepsNewPoints)
{
    const QList<QPointF> earlier{{0, 0}, {1, 1}, {2, 2}};
    const QList<QPointF> current{{0, 1}, {1, 0}};
    // The result has as many points as the current series, so the third earlier point is dropped.
    // A quarter of the way, y goes from 0 to 0.25 and from 1 to 0.75.
    EXPECT_EQ(LineChartMath::interpolate(earlier, current, 0.25),
              (QList<QPointF>{{0, 0.25}, {1, 0.75}}));
    // The second point has no earlier partner and stands at its final place from the start.
    EXPECT_EQ(LineChartMath::interpolate({{0, 0}}, current, 0.5),
              (QList<QPointF>{{0, 0.5}, {1, 0}}));
}

// Equal values all scale to 0, the bottom of the plotted range, which covers the upper 70 % of the
// height. The rest is left to the fill.
TEST(LineChart, FlatSeriesIsALineAtSevenTenthsOfTheHeight)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read and the image is filled
        // again.
        QPainter painter(&image);
        LineChart::draw(painter, image.size(),
                        LineChartMath::renderPoints({{0, 3}, {1, 3}, {2, 3}}), Qt::red);
    }
    const auto alphaAt = [&image](int x, int y) { return qAlpha(image.pixel(x, y)); };
    for (int x : {10, 100, 190}) {
        EXPECT_EQ(QColor(image.pixel(x, 70)).red(), 255) << x;
        EXPECT_EQ(alphaAt(x, 69), 255) << x; // the stroke is 2 wide, centred on 70
        EXPECT_EQ(alphaAt(x, 60), 0) << x;   // nothing above the line
        // The fill is translucent, so its alpha is only held between limits that tell it from both
        // the opaque stroke and an empty pixel.
        const int fill = alphaAt(x, 90);     // the area below it
        EXPECT_GT(fill, 15);
        EXPECT_LT(fill, 97);
    }

    // Nothing for no points or an empty box.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        LineChart::draw(painter, image.size(), {}, Qt::red);
        LineChart::draw(painter, QSizeF(0, 100), LineChartMath::renderPoints({{0, 1}, {1, 2}}),
                        Qt::red);
    }
    // A zero pixel means that neither stroke nor fill touched the cleared image.
    EXPECT_EQ(image.pixel(10, 70), 0u);
    EXPECT_EQ(image.pixel(100, 99), 0u);
}

// A chart in the bottom of a rounded card rounds its own bottom corners: nothing is drawn in
// the corner outside the arc, the same fill as without rounding away from the corners, and
// the top corners stay square.
TEST(LineChart, RoundsItsBottomCornersOnly)
{
    const QList<QPointF> points = LineChartMath::renderPoints({{0, 1}, {1, 1}, {2, 1}});
    // Draws the same series on a fresh image for each radius, so that any difference between two
    // images comes from the rounding alone.
    const auto drawn = [&points](qreal radius) {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LineChart::draw(painter, image.size(), points, Qt::red, radius);
        return image;
    };
    const QImage square = drawn(0);
    const QImage rounded = drawn(12);
    // With radius 12 the left arc is centred on (12, 88). Pixel (1, 98) lies more than 14 from it
    // and so wholly outside. The check on the square image shows that there was a fill to cut
    // away.
    for (const QPoint corner : {QPoint(0, 99), QPoint(199, 99), QPoint(1, 98)}) {
        EXPECT_GT(qAlpha(square.pixel(corner)), 0) << corner.x();
        EXPECT_EQ(qAlpha(rounded.pixel(corner)), 0) << corner.x();
    }
    // The arcs begin 12 above the bottom, so the left edge at y = 70 is still straight, and x = 20
    // is already past the corner.
    for (const QPoint inside : {QPoint(100, 99), QPoint(100, 70), QPoint(0, 70), QPoint(20, 95)})
        EXPECT_EQ(rounded.pixel(inside), square.pixel(inside)) << inside.x() << "," << inside.y();
}

TEST(DonutChartMath, LogarithmicLevelsAndRestingValues)
{
    struct Case {
        double value, level, resting;
    };
    // The level is log10(value) + 1, but never below 0: 1 gives 1, 1e6 gives 7. At rest a slice is
    // drawn as its value plus 1. 0.05 and 0.1 share level 0 yet rest at 1 and 1.1, because values
    // below 0.1 count as nothing.
    const std::vector<Case> table{
        {0, 0, 1}, {-3, 0, 1},  {0.05, 0, 1},      {0.1, 0, 1.1}, {0.2, std::log10(0.2) + 1, 1.2},
        {1, 1, 2}, {10, 2, 11}, {1e6, 7, 1e6 + 1},
    };
    for (const Case &c : table) {
        EXPECT_NEAR(DonutChartMath::level(c.value), c.level, 1e-12) << c.value;
        const QList<DonutChartMath::Slice> slices{{c.value, Qt::red}};
        // Old and new slices are the same, so both ends of the transition have to give the resting
        // value.
        EXPECT_NEAR(DonutChartMath::drawn(slices, slices, 1).first().value, c.resting, 1e-6)
            << c.value;
        EXPECT_NEAR(DonutChartMath::drawn(slices, slices, 0).first().value, c.resting, 1e-6)
            << c.value;
    }
}

TEST(DonutChartMath, SwappedSlicesMoveThroughEveryMagnitudeInEqualSteps)
{
    const QList<DonutChartMath::Slice> old{{1, Qt::red}, {1e6, Qt::blue}};
    const QList<DonutChartMath::Slice> now{{1e6, Qt::green}, {1, Qt::yellow}};
    struct Case {
        double progress, first, second;
    };
    // Levels run 1 -> 7 and 7 -> 1; the drawn value is 10^(level - 1) + 1.
    const std::vector<Case> table{
        {0, 2, 1e6 + 1},        {1.0 / 6, 11, 1e5 + 1}, {0.5, 1001, 1001},
        {5.0 / 6, 1e5 + 1, 11}, {1, 1e6 + 1, 2},
    };
    for (const Case &c : table) {
        const auto drawn = DonutChartMath::drawn(old, now, c.progress);
        ASSERT_EQ(drawn.size(), 2);
        // The ratio is compared, since one absolute tolerance would not suit both 2 and 1e6 + 1.
        EXPECT_NEAR(drawn[0].value / c.first, 1, 1e-9) << c.progress;
        EXPECT_NEAR(drawn[1].value / c.second, 1, 1e-9) << c.progress;
        EXPECT_EQ(drawn[0].color, QColor(Qt::green)); // the current slice's colour
    }
    // Another slice count: the new values as they are, from the first frame.
    const QList<DonutChartMath::Slice> three{{0, Qt::red}, {5, Qt::red}, {-1, Qt::red}};
    // These values skip the resting form too: 0 stays 0 and -1 stays -1, with no 1 added.
    EXPECT_EQ(DonutChartMath::drawn(old, three, 0), three);
}

TEST(DonutChartMath, RingAndArcs)
{
    const auto ring = DonutChartMath::ring({100, 80}, 10);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->centre, QPointF(50, 40));
    // The shorter side less one stroke, 80 - 10, so that the stroke's outer edge stays within the
    // box.
    EXPECT_DOUBLE_EQ(ring->diameter, 70);
    // The angle spanned by a chord one stroke long, widened by a fifth: about 0.34 radians here.
    EXPECT_DOUBLE_EQ(ring->gap, 2 * std::asin(10.0 / 70) * 1.2);

    // Too small for its stroke, or no size at all: no ring.
    EXPECT_FALSE(DonutChartMath::ring({20, 20}, 10));
    EXPECT_FALSE(DonutChartMath::ring({0, 100}, 10));
    EXPECT_FALSE(DonutChartMath::ring({100, 100}, 0));

    const double g = 0.3;
    const double pi = std::numbers::pi;
    // Even a lone slice leaves one gap, split evenly around -pi/2: with 0.3 the arc starts 0.15
    // after that angle and sweeps 2 pi - 0.3.
    const auto single = DonutChartMath::arcs({{3, Qt::red}}, g);
    ASSERT_EQ(single.size(), 1);
    EXPECT_DOUBLE_EQ(single[0].start, -pi / 2 + g / 2);
    EXPECT_DOUBLE_EQ(single[0].sweep, 2 * pi - g);

    // A slice of no size is skipped but keeps its gap.
    const auto skipped = DonutChartMath::arcs({{1, Qt::red}, {0, Qt::green}, {1, Qt::blue}}, g);
    ASSERT_EQ(skipped.size(), 2);
    // Three gaps are taken off although two arcs are drawn: (2 pi - 0.9) / 2 is about 2.69 for
    // each.
    EXPECT_DOUBLE_EQ(skipped[0].sweep, (2 * pi - 3 * g) / 2);
    // Only one gap separates the two arcs, so the skipped slice's gap adds to the opening between
    // the last arc and the first, 0.6 in all.
    EXPECT_DOUBLE_EQ(skipped[1].start, skipped[0].start + skipped[0].sweep + g);
    EXPECT_EQ(skipped[1].color, QColor(Qt::blue));

    EXPECT_TRUE(DonutChartMath::arcs({}, g).isEmpty());
    EXPECT_TRUE(DonutChartMath::arcs({{0, Qt::red}, {-1, Qt::red}}, g).isEmpty());
    // One NaN spoils the total, so the valid slice gets no arc either.
    EXPECT_TRUE(DonutChartMath::arcs({{kNaN, Qt::red}, {1, Qt::red}}, g).isEmpty());
}
