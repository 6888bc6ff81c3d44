#pragma once

#include <QRectF>

#include <optional>
#include <vector>

// The staggered grid's placement: the width is cut into equal columns, the cell height equals
// the cell width, and each item goes to the lowest place where its span of adjacent columns is
// free, the leftmost such place first. Levels closer than kTolerance count as one level.
class GridPlacement {
public:
    // One logical pixel plus a hair: an absolute distance, not a relative epsilon.
    static constexpr double kTolerance = 1.0000000001;

    struct Origin {
        int crossAxisIndex = 0;
        double mainAxisOffset = 0;
        bool operator==(const Origin &) const = default;
    };

    struct Item {
        int crossAxisCellCount = 1;
        // Height in cells; without it the item is as high as its content.
        std::optional<int> mainAxisCellCount;
        double contentHeight = 0;
    };

    struct Result {
        std::vector<QRectF> rects; // one per item, in item order
        double naturalHeight = 0;  // highest level less the spacing (-spacing without items)
    };

    // `levels` holds, per column, where the next item in that column may start; `span` lies
    // between 1 and the column count.
    static Origin origin(const std::vector<double> &levels, int span);

    static Result layout(double width, int crossAxisCount, double crossAxisSpacing,
                         double mainAxisSpacing, const std::vector<Item> &items);

    // Width of a cell including its share of the spacing.
    static double cellExtent(double width, int crossAxisCount, double crossAxisSpacing);
};
