/*
 * Finds by binary search the interval of an ascending list that holds x, after settling both ends
 * first.
 */
#include "common/base/list_ext.h"

int DoubleListExt::findInterval(const std::vector<double> &list, double x)
{
    if (list.empty() || x < list.front())
        return -1;
    const int last = static_cast<int>(list.size()) - 1;
    if (x >= list.back())
        return last;
    int lo = 0;
    int hi = last;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const auto at = static_cast<std::size_t>(mid);
        // Must precede the next test, which reads list[at + 1].
        if (mid == last)
            return mid;
        if (list[at] <= x && x < list[at + 1])
            return mid;
        if (x >= list[at])
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}
