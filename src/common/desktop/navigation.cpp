/*
 * Builds the page list and filters it by the modes each item carries. getItems() makes the full
 * list; currentItems() and moreItems() copy matching entries out of it in the same order. An index
 * from currentIndex() is valid only for the list it was given.
 */
#include "common/desktop/navigation.h"

using ItemMode = NavigationItemMode;

std::vector<NavigationItem> Navigation::getItems(bool ticketsEnabled)
{
    const std::vector<ItemMode> bars{ItemMode::mobile, ItemMode::desktop};
    const std::vector<ItemMode> more{ItemMode::more};
    std::vector<NavigationItem> items{
        {.icon = "space_dashboard",
         .label = PageLabel::dashboard,
         .builder = "DashboardView",
         .keep = false,
         .modes = bars},
        {.icon = "storefront_outlined",
         .label = PageLabel::shop,
         .builder = "ShopHostView",
         .modes = bars},
    };
    // Inserted here to sit third, between shop and ostrelPanel; without the mobile mode it stays
    // out of the bottom bar.
    if (ticketsEnabled) {
        items.push_back({.icon = "support_agent",
                         .label = PageLabel::tickets,
                         .builder = "TicketsHostView",
                         .modes = {ItemMode::desktop}});
    }
    // The description is a key derived from the label: an enumName of "requests" gives
    // "requestsDesc".
    const auto moreItem = [&](const char *icon, PageLabel label, const char *view) {
        return NavigationItem{.icon = icon,
                              .label = label,
                              .description =
                                  QString::fromLatin1(enumName(label)) + QStringLiteral("Desc"),
                              .builder = view,
                              .modes = more};
    };
    items.insert(items.end(), {
                                  {.icon = "account_circle_outlined",
                                   .label = PageLabel::ostrelPanel,
                                   .builder = "OstrelPanelHostView",
                                   .modes = bars},
                                  moreItem("view_timeline", PageLabel::requests, "RequestsView"),
                                  moreItem("ballot", PageLabel::connections, "ConnectionsView"),
                                  moreItem("storage", PageLabel::resources, "ResourcesView"),
                                  moreItem("functions", PageLabel::script, "ScriptsView"),
                                  moreItem("adb", PageLabel::logs, "LogsView"),
                                  {.icon = "construction",
                                   .label = PageLabel::tools,
                                   .builder = "ToolsView",
                                   .modes = {ItemMode::desktop, ItemMode::mobile}},
                              });
    return items;
}

std::vector<NavigationItem> Navigation::currentItems(const std::vector<NavigationItem> &items,
                                                     ViewMode viewMode)
{
    // Any view mode other than mobile counts as desktop. With tickets enabled, the list from
    // getItems() yields five desktop items and four mobile ones.
    const ItemMode wanted = viewMode == ViewMode::mobile ? ItemMode::mobile : ItemMode::desktop;
    std::vector<NavigationItem> out;
    for (const auto &item : items) {
        if (item.hasMode(wanted))
            out.push_back(item);
    }
    return out;
}

std::vector<NavigationItem> Navigation::moreItems(const std::vector<NavigationItem> &items,
                                                  ViewMode viewMode)
{
    std::vector<NavigationItem> out;
    for (const auto &item : items) {
        // An item that also has the desktop mode is listed here only in mobile view, as the side
        // rail already shows it otherwise.
        if (item.hasMode(ItemMode::more) &&
            (!item.hasMode(ItemMode::desktop) || viewMode == ViewMode::mobile))
            out.push_back(item);
    }
    return out;
}

int Navigation::currentIndex(const std::vector<NavigationItem> &items, PageLabel page)
{
    // Searches from the end so that the last duplicate wins; the signed index lets the loop stop
    // below 0. In the full list tools is at 8, or 9 with tickets.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        if (items[static_cast<std::size_t>(i)].label == page)
            return i;
    }
    // Also the result for an empty list, where 0 is no valid position, so check for that before
    // indexing.
    return 0;
}
