#pragma once

#include "models/navigation_item.h"
#include "models/record_string.h"

#include <QString>

#include <vector>

// Navigation items: all of them, or those of the current layout.
struct NavigationItemsState {
    std::vector<NavigationItem> value;

    bool operator==(const NavigationItemsState &) const = default;
    QString toString() const
    {
        return RecordString("NavigationItemsState").field("value", value).str();
    }
};
