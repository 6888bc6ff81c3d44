#include "views/proxies/delay_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QRectF DelayMarks::markRect(Layout layout, int index, int count, double side)
{
    count = std::max(count, 1);
    switch (layout) {
    case Layout::Ring: {
        // Dots on a circle, the first at the top, going clockwise.
        const double unit = side / 6;
        const double angle = 2 * std::numbers::pi * index / count;
        const double reach = side / 2 - unit / 2;
        return {side / 2 + std::sin(angle) * reach - unit / 2,
                side / 2 - std::cos(angle) * reach - unit / 2, unit, unit};
    }
    case Layout::Square: {
        // Two by two: columns left and right, rows top and bottom.
        const double unit = side / 2.6;
        const int column = index % 2;
        const int row = index / 2;
        return {column * (side - unit), row * (side - unit), unit, unit};
    }
    case Layout::Bars: {
        // Full-height bars, each centred in its share of the width.
        const double width = side / (count * 1.4) * 0.7;
        return {index * side / count + (side / count - width) / 2, 0, width, side};
    }
    case Layout::Row:
        break;
    }
    const double unit = side / (count * 1.4);
    return {index * side / count + (side / count - unit) / 2, (side - unit) / 2, unit, unit};
}

double DelayMarks::markRadius(Layout layout, double width)
{
    return layout == Layout::Bars ? 1 : width / 2;
}
