#pragma once

#include <cstddef>
#include <vector>

namespace ListExt {
// Removes the oldest items in one step so that at most maxLength remain; 0 means no bound.
template <typename T> void truncate(std::vector<T> &list, int maxLength)
{
    if (maxLength <= 0 || list.size() <= static_cast<std::size_t>(maxLength))
        return;
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(
                                                list.size() - static_cast<std::size_t>(maxLength)));
}
} // namespace ListExt
