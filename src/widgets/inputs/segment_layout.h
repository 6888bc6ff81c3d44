#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

// Layout of a segmented control: equally wide segments side by side with 1-wide separators
// between them, each segment at least as wide as its content plus 10 on either side. Widths
// and positions are in screen order (left to right).
class SegmentLayout {
public:
    static constexpr double kContentRoom = 20.0;
    static constexpr double kMinHeight = 28.0;
    static constexpr double kSeparatorWidth = 1.0;
    static constexpr double kThumbInset = 1.0;

    enum class Location { Leftmost, Rightmost, Inbetween };

    struct Row {
        std::vector<double> segmentX; // left edge of each segment
        double segmentWidth = 0;
        double height = kMinHeight;
        double width = 0;
    };

    // Width of every segment under a width range (maxWidth may be infinite) for the widest
    // content: from the minimum share, raised to the content plus the room, capped at the
    // maximum share.
    static double segmentWidth(double minWidth, double maxWidth, double widestContent, int count);
    // The whole row: positions, size (clamped to the width range) and height.
    static Row layout(double minWidth, double maxWidth, double widestContent, double tallestContent,
                      int count);
    // The widest a row wants to be: every segment as wide as the widest content plus the room.
    static double intrinsicWidth(double widestContent, int count);

    // Screen-order index of the segment for a position: the first whose right edge is at or
    // right of it (a gap belongs to the segment on its right), the last beyond the row.
    static int closestSegment(const Row &row, double dx);
    // Map order and screen order swap under right-to-left text.
    static int toScreenOrder(int index, int count, bool rightToLeft);
    // Location by map index for the look of the segment content.
    static Location contentLocation(int index, int count, bool rightToLeft);
    // Location of a thumb at a screen-order index.
    static Location thumbLocation(int screenIndex, int count);

    // The thumb behind a segment: the segment widened by the inset on each side.
    static QRectF thumbTarget(const Row &row, int screenIndex);
    // A held thumb keeps its outer edge at either end and its centre in between; vertically
    // it always keeps its centre.
    static QRectF scaledThumb(const QRectF &unscaled, Location location, double scale);
    // A thumb rectangle left over from before, pulled inside the row for the next slide.
    static std::optional<QRectF> moveThumbRectInBound(const std::optional<QRectF> &rect,
                                                      const Row &row);
    // True when a pointer (row coordinates) is more than 50 away from a box of `box` size.
    static bool hasDraggedTooFar(const QSizeF &box, const QPointF &position);
};
