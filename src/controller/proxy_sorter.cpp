/*
 * Sorts proxies by first working out the keys of each one, then ordering light entries that point
 * back to the input, and at last copying the proxies out in that order. Readings and delays are
 * thus fetched once per proxy rather than at each comparison. Both sorts are stable, so ties keep
 * the given order.
 */
#include "controller/proxy_sorter.h"

#include "common/base/naming.h"

#include <algorithm>

namespace ProxySorter {

namespace {
// The first character as a whole code point: a flag or another character outside the basic
// plane is one character, not half of one.
QString firstCharacter(const QString &name)
{
    if (name.size() >= 2 && name[0].isHighSurrogate() && name[1].isLowSurrogate())
        return name.left(2);
    return name.left(1);
}

// The pointer leads into the caller's span, which must stay unchanged until byName has copied the
// result.
struct Keyed {
    QString key;
    QString reading;
    const Proxy *proxy;
};
} // namespace

QString nameKey(const QString &name)
{
    return name.isEmpty() ? QString() : Naming::getPinyin(firstCharacter(name));
}

std::vector<Proxy> byName(std::span<const Proxy> proxies)
{
    std::vector<Keyed> keyed;
    keyed.reserve(proxies.size());
    for (const Proxy &proxy : proxies)
        keyed.push_back({nameKey(proxy.name), Naming::getPinyin(proxy.name), &proxy});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (const int order = Naming::sortByChar(a.key, b.key); order != 0)
            return order < 0;
        return Naming::sortByChar(a.reading, b.reading) < 0;
    });
    std::vector<Proxy> out;
    out.reserve(keyed.size());
    for (const Keyed &entry : keyed)
        out.push_back(*entry.proxy);
    return out;
}

std::vector<Proxy> byDelay(std::span<const Proxy> proxies,
                           const std::function<std::optional<int>(const QString &name)> &delayOf)
{
    std::vector<std::pair<std::optional<int>, const Proxy *>> keyed;
    keyed.reserve(proxies.size());
    for (const Proxy &proxy : proxies) {
        std::optional<int> delay = delayOf(proxy.name);
        // A negative delay is treated like none at all, or it would sort before the fastest proxy.
        if (delay && *delay < 0)
            delay.reset();
        keyed.emplace_back(delay, &proxy);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        // Two entries without a delay compare as equal, which keeps the ordering valid for
        // stable_sort. Delays of 120, -1, 0, none and 80 come out as 0, 80, 120, -1, none.
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return *a.first < *b.first;
    });
    std::vector<Proxy> out;
    out.reserve(keyed.size());
    for (const auto &entry : keyed)
        out.push_back(*entry.second);
    return out;
}

} // namespace ProxySorter
