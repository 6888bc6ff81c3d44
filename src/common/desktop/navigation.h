#pragma once

#include "enum/enums.h"
#include "models/navigation_item.h"

#include <vector>

// The fixed list of pages the navigation shell offers, and how it is cut per layout.
class Navigation {
public:
    // The items in navigation order; tickets only when the remote configuration enables
    // them (the fallback configuration does).
    static std::vector<NavigationItem> getItems(bool ticketsEnabled);

    // The items of the side rail (wide window) or of the bottom bar (mobile view).
    static std::vector<NavigationItem> currentItems(const std::vector<NavigationItem> &items,
                                                    ViewMode viewMode);
    // The entries of the tools page's more list.
    static std::vector<NavigationItem> moreItems(const std::vector<NavigationItem> &items,
                                                 ViewMode viewMode);
    // Position of the last item labelled `page`, or 0 when none is.
    static int currentIndex(const std::vector<NavigationItem> &items, PageLabel page);
};
