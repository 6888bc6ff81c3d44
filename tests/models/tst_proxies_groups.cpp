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
