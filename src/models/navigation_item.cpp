/*
 * Answers whether a navigation item belongs to a mode, compares two items and prints one.
 */
#include "models/navigation_item.h"

#include "models/record_string.h"

#include <algorithm>

bool NavigationItem::hasMode(NavigationItemMode mode) const
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

bool NavigationItem::operator==(const NavigationItem &other) const
{
    // The modes are compared in order, so the same modes listed differently make two items
    // unequal. A new member must be added here by hand.
    return icon == other.icon && label == other.label && description == other.description &&
           builder == other.builder && keep == other.keep && modes == other.modes;
}

QString NavigationItem::toString() const
{
    return RecordString("NavigationItem")
        .field("icon", icon)
        .field("label", label)
        .field("description", description)
        .field("builder", builder)
        .field("keep", keep)
        .field("path", path)
        .field("modes", modes)
        .str();
}
