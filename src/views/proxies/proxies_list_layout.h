#pragma once

#include "models/ordered_map.h"
#include "models/ordered_set.h"

#include <QString>

#include <optional>
#include <vector>

// The arithmetic of the proxies screen's list layout: every group a header that folds its
// proxies, which stand below it in rows of cards. Every item's height is known before layout,
// so the list has exact extents, and the pinned header is found from the headers' offsets.
namespace ProxiesListLayout {

inline constexpr double kGap = 8;
inline constexpr double kPadding = 16;

enum class ItemKind { header, gap, row };

struct Item {
    ItemKind kind = ItemKind::gap;
    // The group's index among the shown groups.
    int group = 0;
    // A row: the index of its first proxy in the group's order and how many cards it holds
    // (the rest of its cells stay empty).
    int first = 0;
    int cards = 0;
    double extent = kGap;

    bool operator==(const Item &) const = default;
};

struct GroupEntry {
    QString name;
    int proxyCount = 0;
    bool expanded = false;
};

struct Layout {
    std::vector<Item> items;
    // For each group header, the sum of the heights of the items above it.
    std::vector<double> headerOffsets;
    double extent = 0;
};

// A header and a gap per group; below an expanded group its proxies in rows of `columns`
// cells, a gap after each row.
Layout build(const std::vector<GroupEntry> &groups, int columns, double headerHeight,
             double rowHeight);

// The height of a group header from the one-line heights of its two text styles.
double headerHeight(double titleMediumLine, double bodyMediumLine);

// Which header is pinned at scroll position `position` and how far the next one pushes it
// up: the last header at or above the position (-1 before the first or without headers).
struct Pinned {
    int index = -1;
    double push = 0;
    bool operator==(const Pinned &) const = default;
};
Pinned pinnedHeader(const std::vector<double> &offsets, double position, double headerHeight);

// The expanded groups with `group` folded when it was expanded, expanded otherwise.
OrderedSet<QString> toggled(const OrderedSet<QString> &expanded, const QString &group);

// The icon of a group: the value of the first entry of `iconMap` whose pattern matches
// anywhere in the name (a pattern that does not compile matches nothing), else `ownIcon`.
QString groupIcon(const OrderedMap<QString> &iconMap, const QString &groupName,
                  const QString &ownIcon);

// Where the list scrolls to show a group's selected proxy: past the header and its gap by
// the offset of the selected card's row, at most the end; nothing when it cannot scroll.
std::optional<double> scrollTarget(double headerOffset, double selectedOffset, double maxExtent);

} // namespace ProxiesListLayout
