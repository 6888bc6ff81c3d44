/*
 * Pure arithmetic for the segments and thumb of a segmented control. `layout` builds a `Row`,
 * which the hit test and thumb functions then read, so they share its screen order;
 * `toScreenOrder` converts an index in either direction.
 */
#include "widgets/inputs/segment_layout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTooFar = 50.0;
} // namespace

double SegmentLayout::segmentWidth(double minWidth, double maxWidth, double widestContent,
                                   int count)
{
    if (count <= 0)
        return 0;
    const double separators = kSeparatorWidth * (count - 1);
    double width = (minWidth - separators) / count;
    // The cap in the next step comes last and wins over the content. With a range of 200 to 300,
    // content 60 and 3 segments, the share is 198 / 3 = 66, the content raises it to 80, and the
    // cap of 298 / 3 leaves it there.
    width = std::max(width, widestContent + kContentRoom);
    return std::min(width, (maxWidth - separators) / count);
}

SegmentLayout::Row SegmentLayout::layout(double minWidth, double maxWidth, double widestContent,
                                         double tallestContent, int count)
{
    Row row;
    row.height = std::max(kMinHeight, tallestContent);
    if (count <= 0) {
        row.width = std::max(minWidth, 0.0);
        return row;
    }
    row.segmentWidth = segmentWidth(minWidth, maxWidth, widestContent, count);
    double x = 0;
    for (int i = 0; i < count; ++i) {
        row.segmentX.push_back(x);
        x += row.segmentWidth + kSeparatorWidth;
    }
    // The loop leaves `x` one separator past the last segment: three of 80 end at 243, so the row
    // is 242 wide. The clamp needs `minWidth` to be no more than `maxWidth`.
    row.width = std::clamp(x - kSeparatorWidth, minWidth, maxWidth);
    return row;
}

double SegmentLayout::intrinsicWidth(double widestContent, int count)
{
    if (count <= 0)
        return 0;
    return (widestContent + kContentRoom) * count + kSeparatorWidth * (count - 1);
}

int SegmentLayout::closestSegment(const Row &row, double dx)
{
    const int count = int(row.segmentX.size());
    int index = 0;
    for (double left : row.segmentX) {
        // The clamp lowers `dx` only when it lies past the right edge, so the test fails just
        // there. With segments of 80, 80.5 passes the first and stops at the second, which starts
        // at 81.
        if (dx <= std::clamp(dx, left, left + row.segmentWidth))
            break;
        ++index;
    }
    return std::max(0, std::min(index, count - 1));
}

int SegmentLayout::toScreenOrder(int index, int count, bool rightToLeft)
{
    return rightToLeft ? count - 1 - index : index;
}

// A lone segment counts as leftmost in both directions, as it does in `thumbLocation`.
SegmentLayout::Location SegmentLayout::contentLocation(int index, int count, bool rightToLeft)
{
    if (!rightToLeft && index == 0)
        return Location::Leftmost;
    if (!rightToLeft && index == count - 1)
        return Location::Rightmost;
    if (rightToLeft && index == count - 1)
        return Location::Leftmost;
    if (rightToLeft && index == 0)
        return Location::Rightmost;
    return Location::Inbetween;
}

SegmentLayout::Location SegmentLayout::thumbLocation(int screenIndex, int count)
{
    if (screenIndex == 0)
        return Location::Leftmost;
    if (screenIndex == count - 1)
        return Location::Rightmost;
    return Location::Inbetween;
}

QRectF SegmentLayout::thumbTarget(const Row &row, int screenIndex)
{
    // `at` throws for an index outside the row, so callers check the range first.
    const double x = row.segmentX.at(std::size_t(screenIndex));
    return QRectF(x - kThumbInset, 0, row.segmentWidth + 2 * kThumbInset, row.height);
}

QRectF SegmentLayout::scaledThumb(const QRectF &unscaled, Location location, double scale)
{
    const double w = unscaled.width();
    double delta = 0;
    if (location == Location::Leftmost)
        delta = w - w * scale;
    else if (location == Location::Rightmost)
        delta = w * scale - w;
    QRectF rect(0, 0, w * scale, unscaled.height() * scale);
    // Moving the centre by half the lost width holds the outer edge: a leftmost thumb of 100 at
    // scale 0.95 is 95 wide, and its centre moves 2.5 left, so its left edge stays put.
    rect.moveCenter(unscaled.center() - QPointF(delta / 2, 0));
    return rect;
}

std::optional<QRectF> SegmentLayout::moveThumbRectInBound(const std::optional<QRectF> &rect,
                                                          const Row &row)
{
    if (!rect || row.segmentX.empty())
        return std::nullopt;
    const double left = std::max(rect->left(), row.segmentX.front() - kThumbInset);
    const double right =
        std::min(rect->right(), row.segmentX.back() + row.segmentWidth + kThumbInset);
    // Top and height come from the new row, so only the horizontal extent carries over.
    return QRectF(QPointF(left, 0), QPointF(right, row.height));
}

bool SegmentLayout::hasDraggedTooFar(const QSizeF &box, const QPointF &position)
{
    const double dx = position.x() - box.width() / 2;
    const double dy = position.y() - box.height() / 2;
    // The excess is zero along an axis where the position is within the box. One 30 past the side
    // and 40 past the bottom is exactly 50 away, which is not yet too far.
    const double ex = std::max(0.0, std::abs(dx) - box.width() / 2);
    const double ey = std::max(0.0, std::abs(dy) - box.height() / 2);
    return ex * ex + ey * ey > kTooFar * kTooFar;
}
