#include "models/proxies_groups.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
std::vector<std::string> names(const std::vector<Group> &groups)
{
    std::vector<std::string> out;
    for (const auto &g : groups)
        out.push_back(g.name.toStdString());
    return out;
}

std::vector<std::string> memberNames(const Group &group)
{
    std::vector<std::string> out;
    for (const auto &p : group.all)
        out.push_back(p.name.toStdString());
    return out;
}
} // namespace

TEST(GroupsFromProxies, GlobalFirstThenItsGroupMembersInOrder)
{
    const auto proxies = Json::parse(R"({
      "HK 01": {"name": "HK 01", "type": "Shadowsocks"},
      "Auto": {"name": "Auto", "type": "URLTest", "now": "HK 01", "all": ["HK 01", "gone"]},
      "Proxy": {"name": "Proxy", "type": "Selector", "now": "Auto", "all": ["Auto", "HK 01"]},
      "DIRECT": {"name": "DIRECT", "type": "Direct"},
      "GLOBAL": {"name": "GLOBAL", "type": "Selector", "now": "Proxy",
                 "all": ["missing", "Proxy", "HK 01", "DIRECT", "Auto"]}
    })");
    const auto groups = groupsFromProxies(proxies);
    EXPECT_EQ(names(groups), (std::vector<std::string>{"GLOBAL", "Proxy", "Auto"}));
    EXPECT_EQ(memberNames(groups[0]),
              (std::vector<std::string>{"Proxy", "HK 01", "DIRECT", "Auto"}));
    // A member that is a group is a Proxy record of its own entry, one level only.
    EXPECT_EQ(groups[1].all[0], (Proxy{"Auto", "URLTest", "HK 01"}));
    EXPECT_EQ(memberNames(groups[2]), (std::vector<std::string>{"HK 01"}));
    EXPECT_EQ(groups[2].type, GroupType::URLTest);
}

TEST(GroupsFromProxies, EmptyAndBrokenReplies)
{
    EXPECT_TRUE(groupsFromProxies(Json::object()).empty());
    EXPECT_TRUE(groupsFromProxies(Json()).empty());
    const auto globalOnly =
        groupsFromProxies(Json::parse(R"({"GLOBAL": {"name": "GLOBAL", "type": "Selector"}})"));
    EXPECT_EQ(names(globalOnly), (std::vector<std::string>{"GLOBAL"}));

    const char *broken[] = {
        R"({"Proxy": {"name": "Proxy", "type": "Selector"}})",
        R"({"GLOBAL": {"name": "GLOBAL", "type": "select"}})",
        R"({"GLOBAL": {"name": "GLOBAL", "type": "Selector", "all": "Proxy"}})",
        R"({"GLOBAL": {"name": "GLOBAL", "type": "Selector", "all": ["a"]}, "a": {"type": "ss"}})",
    };
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(groupsFromProxies(Json::parse(text)));
    }
}

// A reload keeps the held list of each group whose members did not change; a changed or new
// group keeps the list it was read with, and a name held twice is compared with its first
// group only. The groups' contents never change.
TEST(ShareUnchangedMembers, SharesOnlyEqualMembersOfTheFirstGroupOfAName)
{
    const auto group = [](const char *name, std::initializer_list<const char *> members) {
        Group out;
        out.name = QString::fromUtf8(name);
        for (const char *member : members)
            out.all.push_back(Proxy{QString::fromUtf8(member), QStringLiteral("Shadowsocks")});
        return out;
    };
    const std::vector<Group> held{group("Proxy", {"HK", "JP"}), group("Video", {"HK"}),
                                  group("Dup", {"A"}), group("Dup", {"B"})};
    std::vector<Group> loaded{group("Proxy", {"HK", "JP"}), group("Video", {"HK", "US"}),
                              group("New", {"HK"}), group("Dup", {"B"}), group("Dup", {"A"})};
    const std::vector<Group> read = loaded;
    shareUnchangedMembers(loaded, held);

    EXPECT_EQ(loaded, read);
    const struct {
        std::size_t loaded;
        const Group *sharedWith;
    } cases[] = {
        {0, &held[0]}, // unchanged
        {1, nullptr},  // members changed
        {2, nullptr},  // not held
        {3, nullptr},  // equal to the second group of its name only
        {4, &held[2]}, // equal to the first group of its name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(loaded[c.loaded].name.toStdString() + " at " + std::to_string(c.loaded));
        if (c.sharedWith)
            EXPECT_EQ(loaded[c.loaded].all.constData(), c.sharedWith->all.constData());
        else
            EXPECT_EQ(loaded[c.loaded].all.constData(), read[c.loaded].all.constData());
    }
}
