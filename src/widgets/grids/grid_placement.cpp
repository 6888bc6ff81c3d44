#include "widgets/grids/grid_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

GridPlacement::Origin GridPlacement::origin(const std::vector<double> &levels, int span)
{
    Origin best{0, std::numeric_limits<double>::infinity()};
    const int n = static_cast<int>(levels.size());
    for (int i = 0; i < n; ++i) {
        const double v = levels[i];
        if (v > best.mainAxisOffset || std::abs(best.mainAxisOffset - v) < kTolerance)
            continue;
        // The leftmost run of `span` columns that are all at or below v (within the tolerance).
        int run = 0;
        int start = 0;
        for (int j = 0; run < span && j < n && n - j >= span - run; ++j) {
            const double u = levels[j];
            if (!(u < v) && u - v >= kTolerance) {
                run = 0;
                start = j + 1;
            } else if (++run == span) {
                best = {start, v};
            }
        }
    }
    return best;
}

double GridPlacement::cellExtent(double width, int crossAxisCount, double crossAxisSpacing)
{
    return (width + crossAxisSpacing) / std::max(crossAxisCount, 1);
}

GridPlacement::Result GridPlacement::layout(double width, int crossAxisCount,
                                            double crossAxisSpacing, double mainAxisSpacing,
                                            const std::vector<Item> &items)
{
    const int n = std::max(crossAxisCount, 1);
    const double cell = cellExtent(width, n, crossAxisSpacing);
    std::vector<double> levels(static_cast<std::size_t>(n), 0.0);
    Result result;
    result.rects.reserve(items.size());
    for (const Item &item : items) {
        const int span = std::clamp(item.crossAxisCellCount, 1, n);
        const double itemWidth = span * cell - crossAxisSpacing;
        const double itemHeight = item.mainAxisCellCount
                                      ? *item.mainAxisCellCount * cell - mainAxisSpacing
                                      : item.contentHeight;
        const Origin place = origin(levels, span);
        result.rects.emplace_back(place.crossAxisIndex * cell, place.mainAxisOffset, itemWidth,
                                  itemHeight);
        const double level = place.mainAxisOffset + itemHeight + mainAxisSpacing;
        std::fill_n(levels.begin() + place.crossAxisIndex, span, level);
    }
    result.naturalHeight = *std::max_element(levels.begin(), levels.end()) - mainAxisSpacing;
    return result;
}
