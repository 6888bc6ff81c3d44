/*
 * Checks how the navigation entries are listed, divided between the bar and the "more" list, and
 * found by label. The full list comes from getItems; the view mode, derived from a width, then
 * decides the split, and currentIndex searches the bar that results.
 */
#include "common/desktop/navigation.h"
#include "models/view_size.h"

#include <gtest/gtest.h>

namespace {
std::vector<PageLabel> labels(const std::vector<NavigationItem> &items)
{
    std::vector<PageLabel> out;
    for (const auto &item : items)
        out.push_back(item.label);
    return out;
}
using P = PageLabel;
} // namespace

TEST(Navigation, ItemsInOrderWithTheTicketsCondition)
{
    const auto all = Navigation::getItems(true);
    EXPECT_EQ(labels(all),
              (std::vector<P>{P::dashboard, P::shop, P::tickets, P::ostrelPanel, P::requests,
                              P::connections, P::resources, P::script, P::logs, P::tools}));
    // Without tickets the list shrinks from ten entries to nine and the later ones move up, so
    // tools lands at index 8.
    const auto withoutTickets = Navigation::getItems(false);
    ASSERT_EQ(withoutTickets.size(), 9u);
    EXPECT_EQ(withoutTickets[8].label, P::tools);

    EXPECT_FALSE(all[0].keep);
    EXPECT_TRUE(all[1].keep);
    EXPECT_EQ(all[4].description, "requestsDesc");
    EXPECT_EQ(all[7].description, "scriptDesc");
    EXPECT_EQ(all[0].description, std::nullopt);
    EXPECT_EQ(all[2].icon, "support_agent");
    EXPECT_EQ(Navigation::getItems(true), all);
}

// Widths 600 and 601 sit on either side of a layout boundary. At 600 the tickets entry is in
// neither list, even though getItems supplied it. NaN compares false with every number, and its
// row expects the same bar as 601.
TEST(Navigation, SplitByLayout)
{
    struct Case {
        double width;
        bool tickets;
        std::vector<P> bar;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {600, true, {P::dashboard, P::shop, P::ostrelPanel, P::tools}},
        {601, true, {P::dashboard, P::shop, P::tickets, P::ostrelPanel, P::tools}},
        {601, false, {P::dashboard, P::shop, P::ostrelPanel, P::tools}},
        {nan, true, {P::dashboard, P::shop, P::tickets, P::ostrelPanel, P::tools}},
    };
    const std::vector<P> more{P::requests, P::connections, P::resources, P::script, P::logs};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const auto items = Navigation::getItems(c.tickets);
        const ViewMode mode = ViewSize{c.width, 400}.viewMode();
        EXPECT_EQ(labels(Navigation::currentItems(items, mode)), c.bar);
        EXPECT_EQ(labels(Navigation::moreItems(items, mode)), more);
    }
}

TEST(Navigation, CurrentIndex)
{
    const auto bar = Navigation::currentItems(Navigation::getItems(true), ViewMode::desktop);
    EXPECT_EQ(Navigation::currentIndex(bar, P::tools), 4);
    // logs is not in the bar, and the answer is 0, the same as for the first entry, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(Navigation::currentIndex(bar, P::logs), 0);
    std::vector<NavigationItem> twice{{.label = P::shop}, {.label = P::logs}, {.label = P::shop}};
    // With a repeated label the last match wins: shop stands at 0 and 2, and 2 is returned.
    EXPECT_EQ(Navigation::currentIndex(twice, P::shop), 2);
}
