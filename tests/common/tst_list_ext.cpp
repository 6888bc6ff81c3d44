/*
 * Pins down the edge cases of small container helpers: cutting, splitting, padding, interval
 * lookup in a sorted list, and a cache that builds what it lacks. The tests share no state and use
 * small literal lists, so a changed rule shows up as a changed result.
 */
#include "common/base/list_ext.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using Ints = std::vector<int>;

TEST(ListExt, TruncateKeepsTheNewest)
{
    Ints list{1, 2, 3, 4, 5};
    ListExt::truncate(list, 2);
    EXPECT_EQ(list, (Ints{4, 5}));
    // A limit of 0 leaves the list as it is instead of emptying it.
    ListExt::truncate(list, 0);
    EXPECT_EQ(list, (Ints{4, 5}));
}

TEST(ListExt, Batch)
{
    EXPECT_EQ(ListExt::batch(Ints{1, 2, 3, 4, 5}, 2), (std::vector<Ints>{{1, 2}, {3, 4}, {5}}));
    EXPECT_TRUE(ListExt::batch(Ints{}, 4).empty());
    // A size of 0 could not make progress through the list, so it throws.
    EXPECT_THROW(ListExt::batch(Ints{1}, 0), std::invalid_argument);
}

TEST(IterableExt, SeparatedChunksAndFill)
{
    EXPECT_EQ(IterableExt::separated(Ints{1, 2, 3}, 0), (Ints{1, 0, 2, 0, 3}));
    EXPECT_EQ(IterableExt::separated(Ints{1}, 0), (Ints{1}));
    EXPECT_TRUE(IterableExt::separated(Ints{}, 0).empty());

    EXPECT_EQ(IterableExt::chunks(Ints{1, 2, 3, 4, 5}, 2),
              (std::vector<Ints>{{1, 2}, {3, 4}, {5}}));
    EXPECT_EQ(IterableExt::chunks(Ints{1, 2}, 1), (std::vector<Ints>{{1}, {2}}));
    EXPECT_TRUE(IterableExt::chunks(Ints{}, 3).empty());

    const auto builder = [](int i) { return 100 + i; };
    // The builder gets the index of the slot it fills, not a count from 0: slots 2 and 3 give 102
    // and 103. A longer list is cut to the length instead.
    EXPECT_EQ(IterableExt::fill(Ints{1, 2}, 4, builder), (Ints{1, 2, 102, 103}));
    EXPECT_EQ(IterableExt::fill(Ints{1, 2, 3, 4, 5}, 4, builder), (Ints{1, 2, 3, 4}));
}

class FindInterval : public testing::TestWithParam<std::pair<double, int>> {};

// The result is the index of the last start not above the value: 9.99 gives 0, 10 gives 1. Below
// the first start it is -1, and the last interval has no end, so 25 gives 2.
TEST_P(FindInterval, OnTenSteps)
{
    const std::vector<double> starts{0, 10, 20};
    EXPECT_EQ(DoubleListExt::findInterval(starts, GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Offsets, FindInterval,
                         testing::Values(std::pair{-1.0, -1}, std::pair{0.0, 0}, std::pair{9.99, 0},
                                         std::pair{10.0, 1}, std::pair{15.0, 1}, std::pair{20.0, 2},
                                         std::pair{25.0, 2}));

TEST(DoubleListExt, EmptyListHasNoInterval)
{
    EXPECT_EQ(DoubleListExt::findInterval({}, 3.0), -1);
    EXPECT_EQ(DoubleListExt::findInterval({5.0}, 5.0), 0);
}

TEST(MapExt, BuildsOnlyWhenMissing)
{
    std::map<std::string, std::optional<double>> cache{{"empty", std::nullopt}, {"kept", 1.0}};
    int built = 0;
    const auto builder = [&] {
        ++built;
        return 7.0;
    };
    EXPECT_EQ(MapExt::updateCacheValue(cache, std::string("kept"), builder), 1.0);
    EXPECT_EQ(built, 0);
    // A key that holds nullopt counts as missing. The builder runs once here and once for the
    // first "new"; the second "new" finds the stored 7.0, which makes two builds.
    EXPECT_EQ(MapExt::updateCacheValue(cache, std::string("empty"), builder), 7.0);
    EXPECT_EQ(MapExt::updateCacheValue(cache, std::string("new"), builder), 7.0);
    EXPECT_EQ(MapExt::updateCacheValue(cache, std::string("new"), builder), 7.0);
    EXPECT_EQ(built, 2);
}
