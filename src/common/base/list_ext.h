#pragma once

#include "models/list_truncate.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// Small list operations of the views and the measurement caches.

namespace ListExt {
// ceil(size / batchSize) consecutive sublists; the last holds what is left.
template <typename T> std::vector<std::vector<T>> batch(const std::vector<T> &list, int batchSize)
{
    if (batchSize < 1)
        throw std::invalid_argument("batch size must be at least 1");
    std::vector<std::vector<T>> out;
    const auto size = static_cast<std::size_t>(batchSize);
    for (std::size_t start = 0; start < list.size(); start += size) {
        const auto end = std::min(list.size(), start + size);
        out.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(start),
                         list.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return out;
}
} // namespace ListExt

namespace IterableExt {
// The items with the separator between each pair of neighbours.
template <typename T> std::vector<T> separated(const std::vector<T> &items, const T &separator)
{
    std::vector<T> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.push_back(separator);
        out.push_back(items[i]);
    }
    return out;
}

// Lists of up to `size` consecutive items (the last may be shorter); a size below 2 gives
// chunks of one item.
template <typename T> std::vector<std::vector<T>> chunks(const std::vector<T> &items, int size)
{
    const auto chunkSize = static_cast<std::size_t>(std::max(size, 1));
    std::vector<std::vector<T>> out;
    for (const auto &item : items) {
        if (out.empty() || out.back().size() == chunkSize)
            out.emplace_back();
        out.back().push_back(item);
    }
    return out;
}

// Exactly `length` items: the source's first ones, then builder(i) for each missing index.
template <typename T, typename Builder>
std::vector<T> fill(const std::vector<T> &items, int length, Builder &&builder)
{
    const auto wanted = static_cast<std::size_t>(std::max(length, 0));
    std::vector<T> out(items.begin(),
                       items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), wanted)));
    for (std::size_t i = out.size(); i < wanted; ++i)
        out.push_back(builder(static_cast<int>(i)));
    return out;
}
} // namespace IterableExt

namespace DoubleListExt {
// In an ascending list, the index i with list[i] <= x < list[i + 1]; the last index when x
// is at or past the last value; -1 when the list is empty or x lies before the first value.
int findInterval(const std::vector<double> &list, double x);
} // namespace DoubleListExt

namespace MapExt {
// The value under key; built and stored first when the key is absent (or, for optional
// values, holds none).
template <typename Map, typename Key, typename Builder>
typename Map::mapped_type &updateCacheValue(Map &map, const Key &key, Builder &&builder)
{
    auto it = map.find(key);
    if (it == map.end()) {
        it = map.emplace(key, builder()).first;
    } else if constexpr (requires { it->second.has_value(); }) {
        if (!it->second.has_value())
            it->second = builder();
    }
    return it->second;
}
} // namespace MapExt
