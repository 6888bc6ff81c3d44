#include "widgets/grids/skyline_packer.h"

#include "widgets/grids/grid_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
constexpr double kTolerance = GridPlacement::kTolerance;
}

QPointF SkylinePacker::nextOffset(const std::vector<Segment> &skyline, QSizeF size, double width)
{
    const double w = size.width();
    QPointF result(0, std::numeric_limits<double>::infinity());
    double best = std::numeric_limits<double>::infinity();
    for (const Segment &candidate : skyline) {
        const double v = candidate.level;
        if (v > best || std::abs(best - v) < kTolerance)
            continue;
        double x0 = 0;
        double run = 0;
        for (std::size_t j = 0; run < w && j < skyline.size(); ++j) {
            if (x0 + w >= width && (x0 + w) - width >= kTolerance)
                break; // the item would stick out on the right
            const Segment &segment = skyline[j];
            if (!(segment.level < v) && segment.level - v >= kTolerance) {
                x0 = segment.right;
                run = 0;
                continue;
            }
            run = segment.right - x0;
            if (run > w || std::abs(w - run) < kTolerance) {
                result = {x0, v};
                best = v;
            }
        }
    }
    if (std::isinf(result.y())) {
        double highest = 0;
        for (const Segment &segment : skyline)
            highest = std::max(highest, segment.level);
        result = {0, highest};
    }
    return result;
}

std::vector<QPointF> SkylinePacker::pack(const std::vector<QSizeF> &sizes, QSizeF container,
                                         double crossAxisSpacing, double mainAxisSpacing)
{
    const double width = container.width();
    const double height = container.height();
    std::vector<Segment> skyline{{width, 0}};
    std::vector<QPointF> places;
    places.reserve(sizes.size());
    const auto firstReaching = [&skyline](double x) {
        const auto it = std::find_if(skyline.begin(), skyline.end(),
                                     [x](const Segment &s) { return s.right >= x; });
        // The last segment always ends at the container's right edge; clamp for safety.
        return std::min<std::size_t>(it - skyline.begin(), skyline.size() - 1);
    };
    for (const QSizeF &size : sizes) {
        const QPointF place = nextOffset(skyline, size, width);
        places.push_back(place);
        const Segment added{std::min(place.x() + size.width() + crossAxisSpacing, width),
                            std::min(place.y() + size.height() + mainAxisSpacing, height)};
        const std::size_t j = firstReaching(place.x());
        const std::size_t k = firstReaching(added.right);
        if (j != k && skyline[j].right != place.x())
            skyline[j].right = place.x();
        if (skyline[k].right == added.right)
            skyline[k] = added;
        else
            skyline.insert(skyline.begin() + static_cast<std::ptrdiff_t>(k), added);
        const std::size_t from = std::min(j + 1, k);
        skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(from),
                      skyline.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return places;
}

std::vector<int> GridOrder::move(const std::vector<int> &order, int from, int to)
{
    const int n = static_cast<int>(order.size());
    if (from < 0 || to < 0 || from >= n || to >= n)
        return order;
    std::vector<int> moved = order;
    const int entry = order[from];
    moved.erase(moved.begin() + from);
    moved.insert(moved.begin() + to, entry);
    return moved;
}

std::vector<int> GridOrder::identity(int count)
{
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}
