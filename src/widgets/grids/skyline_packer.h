#pragma once

#include <QPointF>
#include <QSizeF>

#include <vector>

// Packs items of known sizes in a given order with the staggered grid's rule (lowest level
// first, then leftmost, levels within GridPlacement::kTolerance counting as one), over a
// skyline of horizontal segments instead of columns, so that it works on measured sizes.
class SkylinePacker {
public:
    // A segment covers from the previous segment's right end (0 for the first) to `right`.
    struct Segment {
        double right = 0;
        double level = 0;
        bool operator==(const Segment &) const = default;
    };

    // Top-left corner for an item of `size` over `skyline` in a container `width` wide:
    // the lowest level with a run of segments at or below it that is wide enough, the
    // leftmost run first. An item that fits nowhere (wider than the container) goes to the
    // left edge at the highest level.
    static QPointF nextOffset(const std::vector<Segment> &skyline, QSizeF size, double width);

    // Places for `sizes`, given in packing order, in a container of `container` size. Levels
    // are capped at the container's height, so items that would start below its bottom edge
    // start at that edge.
    static std::vector<QPointF> pack(const std::vector<QSizeF> &sizes, QSizeF container,
                                     double crossAxisSpacing, double mainAxisSpacing);
};

// The preview order of the editable grid.
class GridOrder {
public:
    // `order` with the entry at position `from` moved to position `to`, the entries in
    // between shifted by one towards `from`. Positions outside the order change nothing.
    static std::vector<int> move(const std::vector<int> &order, int from, int to);
    // The identity order 0, 1, ..., count - 1.
    static std::vector<int> identity(int count);
};
