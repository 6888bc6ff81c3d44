#pragma once

#include "enum/enums.h"
#include "models/navigation_item.h"
#include "models/record_string.h"

#include <QString>

#include <optional>
#include <vector>

// The navigation shell: the page shown, the items of the current layout and the page's
// position among them.
struct NavigationState {
    PageLabel pageLabel = PageLabel::dashboard;
    std::vector<NavigationItem> navigationItems;
    ViewMode viewMode = ViewMode::mobile;
    std::optional<QString> locale;
    int currentIndex = 0;

    bool operator==(const NavigationState &) const = default;
    QString toString() const
    {
        return RecordString("NavigationState")
            .field("pageLabel", pageLabel)
            .field("navigationItems", navigationItems)
            .field("viewMode", viewMode)
            .field("locale", locale)
            .field("currentIndex", currentIndex)
            .str();
    }
};
