/*
 * Computes the proxies list without touching any view. build runs once over the groups with a
 * running sum, which gives the header offsets and the total extent; pinnedHeader and scrollTarget
 * later work on such offsets.
 */
#include "views/proxies/proxies_list_layout.h"

#include "core_config/core_pattern.h"

#include <algorithm>
#include <iterator>

namespace ProxiesListLayout {

Layout build(const std::vector<GroupEntry> &groups, int columns, double headerHeight,
             double rowHeight)
{
    Layout layout;
    // A step of 0 would keep the row loop below from ever ending.
    const int perRow = std::max(1, columns);
    double sum = 0;
    const auto add = [&](Item item) {
        sum += item.extent;
        layout.items.push_back(item);
    };
    for (int index = 0; index < static_cast<int>(groups.size()); ++index) {
        const GroupEntry &group = groups[static_cast<size_t>(index)];
        layout.headerOffsets.push_back(sum);
        add({.kind = ItemKind::header, .group = index, .extent = headerHeight});
        add({.kind = ItemKind::gap, .group = index});
        if (!group.expanded)
            continue;
        for (int first = 0; first < group.proxyCount; first += perRow) {
            // Five proxies in two columns give rows starting at 0, 2 and 4 with 2, 2 and 1 cards.
            add({.kind = ItemKind::row,
                 .group = index,
                 .first = first,
                 .cards = std::min(perRow, group.proxyCount - first),
                 .extent = rowHeight});
            add({.kind = ItemKind::gap, .group = index});
        }
    }
    layout.extent = sum;
    return layout;
}

double headerHeight(double titleMediumLine, double bodyMediumLine)
{
    return titleMediumLine + 20 + 4 + bodyMediumLine;
}

Pinned pinnedHeader(const std::vector<double> &offsets, double position, double headerHeight)
{
    // The first offset past the position; the one before it is the pinned header.
    const auto next = std::upper_bound(offsets.begin(), offsets.end(), position);
    const int index = static_cast<int>(std::distance(offsets.begin(), next)) - 1;
    if (index < 0)
        return {};
    double push = 0;
    // With offsets 0 and 200, position 160 and header height 60, the next header is 40 away, so it
    // pushes the pinned one up by 20.
    if (next != offsets.end() && *next - position < headerHeight)
        push = std::max(0.0, headerHeight - (*next - position));
    return {index, push};
}

OrderedSet<QString> toggled(const OrderedSet<QString> &expanded, const QString &group)
{
    OrderedSet<QString> next = expanded;
    if (!next.remove(group))
        next.insert(group);
    return next;
}

QString groupIcon(const OrderedMap<QString> &iconMap, const QString &groupName,
                  const QString &ownIcon)
{
    for (const auto &[pattern, icon] : iconMap) {
        if (CorePattern(pattern).matches(groupName))
            return icon;
    }
    return ownIcon;
}

std::optional<double> scrollTarget(double headerOffset, double selectedOffset, double maxExtent)
{
    if (maxExtent <= 0)
        return std::nullopt;
    // Offset 300 and selected offset 120 give 300 + 8 + 120 = 428, or 400 when the list ends
    // there.
    return std::min(headerOffset + kGap + selectedOffset, maxExtent);
}

} // namespace ProxiesListLayout
