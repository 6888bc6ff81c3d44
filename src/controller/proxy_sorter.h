#pragma once

#include "models/proxy.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// The orders of the proxies page. Both give a new list and leave the given one as it is.
namespace ProxySorter {

// By the pinyin of the first character of each name (a Latin letter stands for itself),
// letters compared without case; names whose first characters read the same keep the order
// of their whole names' readings, then their own order.
std::vector<Proxy> byName(std::span<const Proxy> proxies);

// Ascending by delay, a running test (0) first; proxies without a delay or whose test failed
// (-1) come after all others, in their own order.
std::vector<Proxy> byDelay(std::span<const Proxy> proxies,
                           const std::function<std::optional<int>(const QString &name)> &delayOf);

// The key byName sorts by: the reading of the first character ("" for an empty name).
QString nameKey(const QString &name);

} // namespace ProxySorter
