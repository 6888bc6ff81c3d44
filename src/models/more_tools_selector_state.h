/*
 * Wraps a list of navigation items as a state that can be compared and printed.
 */
#pragma once

#include "models/navigation_item.h"
#include "models/record_string.h"

#include <QString>

#include <vector>

// The entries of the tools page's more section.
struct MoreToolsSelectorState {
    std::vector<NavigationItem> navigationItems;

    // Follows NavigationItem's own equality, which leaves out path.
    bool operator==(const MoreToolsSelectorState &) const = default;
    QString toString() const
    {
        return RecordString("MoreToolsSelectorState")
            .field("navigationItems", navigationItems)
            .str();
    }
};
