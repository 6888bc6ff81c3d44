/*
 * Pins down the value behaviour of the state models: which view mode a width gives, how many items
 * the bounded lists keep, and what counts as equal. Equality decides what is seen as a change, so
 * the tests separate members compared by identity, such as bounded lists and callbacks, from those
 * compared by content, such as groups and sets.
 */
#include "models/app_state.h"
#include "models/common_message.h"
#include "models/groups_state.h"
#include "models/proxies_list_state.h"

#include <gtest/gtest.h>

#include <limits>

TEST(AppState, ViewModeByWidth)
{
    struct Case {
        double width;
        ViewMode mode;
    };
    // Both limits belong to the smaller mode: 600 is still mobile and 840 still laptop. NaN is
    // below no limit and so ends as desktop.
    const Case cases[] = {
        {0, ViewMode::mobile},       {600, ViewMode::mobile},
        {600.5, ViewMode::laptop},   {840, ViewMode::laptop},
        {840.01, ViewMode::desktop}, {std::numeric_limits<double>::quiet_NaN(), ViewMode::desktop},
        {-1, ViewMode::mobile},
    };
    for (const auto &c : cases) {
        AppState state;
        state.viewSize = {c.width, 500};
        EXPECT_EQ(state.viewMode(), c.mode) << c.width;
    }
    EXPECT_EQ(AppState().viewMode(), ViewMode::mobile);
}

TEST(AppState, BoundedListsCompareByIdentity)
{
    AppState first;
    AppState second = first;
    EXPECT_EQ(first, second);
    // Both lists are empty with the same bound; only their identity differs.
    second.logs = FixedList<Log>(AppState::logsBound);
    EXPECT_NE(first, second);

    // Adding publishes a new list over the same items: a change, though it looks alike.
    AppState third = first;
    third.logs = first.logs.copyWith();
    EXPECT_NE(first, third);

    AppState deep = first;
    // Groups, unlike the logs, are built twice and still compare equal.
    deep.groups = {Group{.name = "a"}};
    first.groups = {Group{.name = "a"}};
    EXPECT_EQ(first, deep);
}

TEST(AppState, Bounds)
{
    AppState state;
    EXPECT_EQ(state.requests.maxLength(), 1000);
    EXPECT_EQ(state.logs.maxLength(), 1000);
    EXPECT_EQ(state.traffics.maxLength(), 30);
    // The ids run from 0 to 1000, one more than fits, so "0" is dropped and "1" becomes the first.
    for (int i = 0; i < 1001; ++i)
        state.requests.add(TrackerInfo{.id = QString::number(i)});
    EXPECT_EQ(state.requests.size(), 1000u);
    EXPECT_EQ(state.requests[0].id, "1");

    state.requests = FixedList<TrackerInfo>(AppState::profileChangeBound);
    for (int i = 0; i < 501; ++i)
        state.requests.add(TrackerInfo{.id = QString::number(i)});
    EXPECT_EQ(state.requests.size(), 500u);
    EXPECT_EQ(state.requests[0].id, "1");
    EXPECT_FALSE(state.runTime.has_value());
    EXPECT_EQ(state.totalTraffic.up().value(), 0);
}

TEST(ViewStateRecords, Equality)
{
    const std::vector<Group> groups{{.name = "a"}, {.name = "b"}};
    EXPECT_EQ(GroupsState{groups}, GroupsState{std::vector<Group>(groups)});
    EXPECT_NE(GroupsState{groups}, (GroupsState{{groups[1], groups[0]}}));

    ProxiesListState ab{.currentUnfoldSet = {"a", "b"}};
    ProxiesListState ba{.currentUnfoldSet = {"b", "a"}};
    EXPECT_EQ(ab, ba);

    const Callback<void()> action([] {});
    const CommonMessage message{.id = "1", .text = "Saved", .onAction = action};
    // A copy shares the callback's identity, while a new callback differs even though both bodies
    // are empty.
    CommonMessage sameCallback = message;
    EXPECT_EQ(message, sameCallback);
    CommonMessage otherCallback = message;
    otherCallback.onAction = [] {};
    EXPECT_NE(message, otherCallback);
}
