// The groups the stand-in core reports for the group and provider options of real-world
// profiles: members, their order, types, hidden groups and icons.
#include "config_document.h"
#include "json_text.h"
#include "load_context.h"
#include "name_filter.h"
#include "pattern/job_budget.h"
#include "pattern/name_pattern.h"
#include "pattern/pattern_use.h"
#include "pattern/required_text.h"
#include "provider_report.h"
#include "proxy_load.h"
#include "support/thread_cpu_time.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using pelmo::Json;

namespace {

// The proxies every case shares, and provider files in the core's home.
constexpr const char *kProxies = R"(proxies:
  - {name: HK 01, type: ss, server: 127.0.0.1, port: 1001}
  - {name: US 01, type: vmess, server: 127.0.0.1, port: 1002}
  - {name: HK 02, type: trojan, server: 127.0.0.1, port: 1003}
  - {name: JP 01, type: ss, server: 127.0.0.1, port: 1004}
)";

const std::pair<const char *, const char *> kProviderFiles[] = {
    {"providers/alpha.yaml", R"(proxies:
  - {name: a-HK, type: ss, server: 127.0.0.1, port: 2001}
  - {name: a-US, type: vmess, server: 127.0.0.1, port: 2002}
  - {name: a-hk-slow, type: http, server: 127.0.0.1, port: 2003}
)"},
    {"providers/beta.yaml", R"(proxies:
  - {name: b-US, type: trojan, server: 127.0.0.1, port: 3001}
  - {name: b-HK, type: ss, server: 127.0.0.1, port: 3002}
)"},
    {"profiles/providers/p1/proxies/0123abcd", R"(proxies:
  - {name: remote-SG, type: vless, server: 127.0.0.1, port: 4001}
)"},
};

// "name Type: member, member" for each group in the order the core lists them (GLOBAL
// last), with " now=..." where the group starts on another member than its first, and
// " hidden" and " icon=..." where the group has them.
// `lines` gets what the load has the log say.
std::vector<std::string> groupsOf(const std::string &profile,
                                  std::vector<std::string> *lines = nullptr)
{
    QTemporaryDir home;
    for (const auto &[path, text] : kProviderFiles) {
        const QString file = home.filePath(QString::fromUtf8(path));
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(text);
    }
    std::string text = profile;
    for (std::size_t at; (at = text.find("$HOME")) != std::string::npos;)
        text.replace(at, 5, home.path().toStdString());
    const Json config = pelmo::parseConfigDocument(std::string(kProxies) + text);
    EXPECT_EQ(pelmo::validateConfig(config), "");
    pelmo::LoadCache cache;
    pelmo::LoadContext job;
    const pelmo::LoadResult loaded = pelmo::loadProxies(
        config, pelmo::ProviderPaths(home.path().toStdString()), std::nullopt, cache, job);
    EXPECT_EQ(loaded.error, "");
    const pelmo::ProxyRegistry &registry = loaded.registry;
    if (lines)
        *lines = job.report.lines();
    const Json map = Json::parse(registry.proxiesAnswer());
    std::vector<std::string> out;
    for (const auto &group : registry.groups()) {
        const Json &entry = map.at(group.name);
        std::string line = group.name + " " + entry["type"].get<std::string>() + ":";
        for (const auto &member : entry["all"]) {
            // Every member has an entry of its own in the map, as the application needs.
            EXPECT_TRUE(map.contains(member.get<std::string>())) << member;
            line += (line.back() == ':' ? " " : ", ") + member.get<std::string>();
        }
        if (entry["now"] != entry["all"][0])
            line += " now=" + entry["now"].get<std::string>();
        if (entry["hidden"].get<bool>())
            line += " hidden";
        if (entry.contains("icon"))
            line += " icon=" + entry["icon"].get<std::string>();
        out.push_back(line);
    }
    return out;
}

const std::string kGlobal = "GLOBAL Selector: DIRECT, REJECT";
const std::string kGlobalProxies = ", HK 01, US 01, HK 02, JP 01";

} // namespace

class CoreGroups : public ::testing::Test {
protected:
    // Provider paths outside the home are refused unless SAFE_PATHS names them.
    void SetUp() override { unsetenv("SAFE_PATHS"); }
};

TEST_F(CoreGroups, MembersOrderAndOptions)
{
    const struct {
        const char *name;
        const char *profile;
        std::vector<std::string> groups; // GLOBAL left out
    } cases[] = {
        {"explicit members, a nested group, hidden and icon",
         R"p(proxy-groups:
  - {name: Main, type: select, proxies: [Auto, HK 01, DIRECT], icon: "https://icons.test/main.png"}
  - {name: Auto, type: url-test, proxies: [US 01, HK 01], hidden: true, url: "http://t.test/204"}
  - {name: Chain, type: relay, proxies: [HK 01, US 01]}
  - {name: Spare, type: fallback, proxies: [JP 01]}
  - {name: Spread, type: load-balance, proxies: [HK 02, HK 02, JP 01]}
)p",
         {"Main Selector: Auto, HK 01, DIRECT icon=https://icons.test/main.png",
          "Auto URLTest: US 01, HK 01 hidden", "Chain Relay: HK 01, US 01", "Spare Fallback: JP 01",
          "Spread LoadBalance: HK 02, JP 01"}},
        {"include-all-proxies after the explicit ones, in name order",
         R"p(proxy-groups:
  - {name: HK, type: select, proxies: [DIRECT, JP 01], include-all-proxies: true, filter: "JP`HK"}
  - {name: All, type: select, include-all-proxies: true}
)p",
         {"HK Selector: DIRECT, JP 01, HK 01, HK 02", "All Selector: HK 01, HK 02, JP 01, US 01"}},
        {"providers in use order after the explicit ones, pattern by pattern",
         R"p(proxy-providers:
  alpha: {type: file, path: providers/alpha.yaml}
  beta: {type: file, path: ./providers/beta.yaml}
proxy-groups:
  - {name: Use, type: select, proxies: [HK 01], use: [beta, alpha]}
  - {name: US first, type: url-test, use: [alpha, beta], filter: "US`HK"}
  - {name: Case aside, type: select, use: [alpha], filter: "(?i)hk"}
)p",
         {"Use Selector: HK 01, b-US, b-HK, a-HK, a-US, a-hk-slow",
          "US first URLTest: a-US, a-HK, b-US, b-HK", "Case aside Selector: a-HK, a-hk-slow"}},
        {"include-all-providers by provider name, include-all takes both",
         R"p(proxy-providers:
  zeta: {type: file, path: providers/alpha.yaml, override: {additional-prefix: "z "}}
  beta: {type: file, path: providers/beta.yaml}
proxy-groups:
  - {name: Providers, type: select, include-all-providers: true}
  - {name: Everything, type: select, proxies: [DIRECT], include-all: true, filter: "US"}
  - {name: Over use, type: select, use: [zeta], include-all-providers: true}
)p",
         {"Providers Selector: b-US, b-HK, z a-HK, z a-US, z a-hk-slow",
          "Everything Selector: DIRECT, US 01, b-US, z a-US",
          "Over use Selector: b-US, b-HK, z a-HK, z a-US, z a-hk-slow"}},
        {"exclude-filter and exclude-type take out any member, explicit ones too",
         R"p(proxy-providers:
  alpha: {type: file, path: providers/alpha.yaml}
proxy-groups:
  - {name: Inner, type: select, proxies: [JP 01]}
  - {name: NoHK, type: select, proxies: [HK 01, Inner, DIRECT], use: [alpha], exclude-filter: "HK`hk"}
  - {name: NoSS, type: select, proxies: [Inner, US 01], include-all: true, exclude-type: "shadowsocks|Selector"}
)p",
         {"Inner Selector: JP 01", "NoHK Selector: Inner, DIRECT, a-US",
          "NoSS Selector: US 01, HK 02, a-US, a-hk-slow"}},
        {"a provider's own filters see its names, its override renames what it keeps",
         R"p(proxy-providers:
  alpha:
    type: file
    path: providers/alpha.yaml
    filter: "HK`US"
    exclude-filter: slow
    override:
      additional-prefix: "[A] "
      additional-suffix: " ✈"
      proxy-name:
        - {pattern: "a-(\\w+)", target: "Alpha ${1}"}
        - {pattern: "(?P<word>Alpha) ", target: "$word-"}
  beta: {type: file, path: providers/beta.yaml, exclude-type: "SS|http"}
proxy-groups:
  - {name: Renamed, type: select, use: [alpha, beta]}
  - {name: By new name, type: select, use: [alpha], filter: "^\\[A\\] Alpha-US"}
)p",
         {"Renamed Selector: [A] Alpha-HK ✈, [A] Alpha-US ✈, b-US",
          "By new name Selector: [A] Alpha-US ✈"}},
        {"http and inline providers, a missing or outside file gives nothing",
         R"p(proxy-providers:
  remote: {type: http, url: "https://sub.test/p", path: "$HOME/profiles/providers/p1/proxies/0123abcd"}
  here:
    type: inline
    payload:
      - {name: inline-KR, type: ss, server: 127.0.0.1, port: 5001}
  gone: {type: file, path: providers/none.yaml}
  away: {type: file, path: ../../etc/passwd}
proxy-groups:
  - {name: Remote, type: select, use: [remote, here]}
  - {name: Empty, type: select, use: [gone, away]}
  - {name: Filtered away, type: select, use: [remote], filter: nothing-matches}
  - {name: Nothing named, type: select, proxies: []}
)p",
         {"Remote Selector: remote-SG, inline-KR", "Empty Selector: COMPATIBLE",
          "Filtered away Selector: COMPATIBLE", "Nothing named Selector: DIRECT"}},
        {"look-around in filters; a pattern that does not compile matches nothing",
         R"p(proxy-groups:
  - {name: Lookahead, type: select, proxies: [DIRECT], include-all-proxies: true, filter: "^((?!HK).)*$"}
  - {name: Behind, type: select, proxies: [HK 01, US 01], exclude-filter: "(?<=H)K"}
  - {name: Broken, type: select, proxies: [HK 01], include-all-proxies: true, filter: "(HK", exclude-filter: "[HK"}
)p",
         {"Lookahead Selector: DIRECT, JP 01, US 01", "Behind Selector: US 01",
          "Broken Selector: HK 01"}},
        {"a group left empty holds its empty-fallback; a selector starts on its default",
         R"p(proxy-providers:
  alpha: {type: file, path: providers/alpha.yaml}
proxy-groups:
  - {name: Rejecting, type: select, use: [alpha], filter: "^JP", empty-fallback: REJECT}
  - {name: To a group, type: url-test, include-all-proxies: true, filter: "^KR", empty-fallback: Rejecting}
  - {name: Unknown, type: select, use: [alpha], exclude-filter: "a-", empty-fallback: Nowhere}
  - {name: Itself, type: select, use: [alpha], filter: "^JP", empty-fallback: Itself}
  - {name: Not empty, type: select, use: [alpha], empty-fallback: REJECT, default-selected: a-US}
  - {name: Not a member, type: select, proxies: [HK 01, JP 01], default-selected: US 01}
  - {name: Chooses itself, type: url-test, proxies: [HK 01, JP 01], default-selected: JP 01}
)p",
         {"Rejecting Selector: REJECT", "To a group URLTest: Rejecting",
          "Unknown Selector: COMPATIBLE", "Itself Selector: COMPATIBLE",
          "Not empty Selector: a-HK, a-US, a-hk-slow now=a-US",
          "Not a member Selector: HK 01, JP 01", "Chooses itself URLTest: HK 01, JP 01"}},
    };
    for (const auto &c : cases) {
        auto groups = groupsOf(c.profile);
        ASSERT_FALSE(groups.empty()) << c.name;
        EXPECT_EQ(groups.back().rfind(kGlobal, 0), 0u) << c.name << ": " << groups.back();
        groups.pop_back();
        EXPECT_EQ(groups, c.groups) << c.name;
    }
}

// Pattern forms taken from widely used profile templates, each matched against names as
// subscriptions write them: look-around, inline flags mid-pattern (they hold to the end of
// their group), back-references, Chinese and English alternatives, emoji flags, characters
// rather than bytes, several patterns separated by a backtick.
TEST(CorePatterns, FormsOfRealTemplates)
{
    const std::string kRegion = "^(?=.*(?i)(港|HK|Hong))(?!.*(?i)(剩余|到期|官网)).*$";
    const struct {
        std::string filter;
        const char *name;
        bool matches;
    } cases[] = {
        {kRegion, "🇭🇰 香港 01 | IPLC", true},
        {kRegion, "hk-02 家宽", true},
        {kRegion, "Hong Kong 03", true},
        {kRegion, "剩余流量：120 GB | HK", false},
        {kRegion, "套餐到期：2026-01-01 hong", false},
        {kRegion, "🇺🇸 US 01", false},
        // "(?i)" mid-pattern: from where it stands to the end of its group.
        {"HK(?i)-iplc", "HK-IPLC", true},
        {"HK(?i)-iplc", "hk-iplc", false},
        {"(?:(?i)hk)-IPLC", "hK-IPLC", true},
        {"(?:(?i)hk)-IPLC", "hk-iplc", false},
        {"(?i)ä", "Ä 01", true},
        // Look-behind and back-references.
        {"(?<=\\s)JP\\d+", "Tokyo JP01", true},
        {"(?<=\\s)JP\\d+", "TokyoJP01", false},
        {"(?<!家宽)US", "家宽US 01", false},
        {"(?<!家宽)US", "IPLC US 01", true},
        {"^(\\w)\\1", "香香 01", true},
        {"^(\\w)\\1", "香港 01", false},
        // Alternatives of Chinese and English names, emoji flags.
        {"香港|HK|Hong Kong|🇭🇰", "🇭🇰 Premium", true},
        {"🇯🇵|日本|JP", "🇰🇷 Seoul", false},
        {"^(?!.*(?:🇨🇳|回国)).*(?:🇸🇬|新加坡)", "🇸🇬 新加坡 02", true},
        {"^(?!.*(?:🇨🇳|回国)).*(?:🇸🇬|新加坡)", "🇸🇬 回国 02", false},
        // A character is a code point (a flag is two, a Chinese character one); classes
        // follow Unicode.
        {"^..\\s", "🇭🇰 HK", true},
        {"^.\\s", "🇭🇰 HK", false},
        {"^[^a-z]{4}$", "香港节点", true},
        {"^\\p{Han}+\\d+$", "东京01", true},
        {"\\d{2}$", "Node ０１", true},
        // Several patterns separated by a backtick; one that does not compile matches nothing.
        {"^JP`香港", "香港 01", true},
        {"^JP`香港", "Tokyo JP", false},
        {"(HK`US", "US 01", true},
        {"(HK`US", "(HK 01", false},
        // The option letter "u" of a community template's high-rate filter: Unicode holds
        // always. Only option settings lose it, not a class or an escaped parenthesis.
        {"(?u)(?i)(?:[2-9]|\\d{2,})(?:\\.\\d+)?\\s*[x×倍]", "🇭🇰 香港 01 3X", true},
        {"(?u)(?i)(?:[2-9]|\\d{2,})(?:\\.\\d+)?\\s*[x×倍]", "🇭🇰 香港 01 1x", false},
        {"(?iu)hk", "HK 01", true},
        {"(?u:港)\\d", "香港1", true},
        {"[(?u)]$", "HK u", true},
        {"\\(?u\\)", "HK u)", true},
        {"\\Q(?u)\\E", "a(?u)", true},
        {"\\Q(?u)\\E", "au", false},
    };
    for (const auto &c : cases) {
        bool matches = false;
        for (const auto part : pelmo::filterParts(c.filter))
            matches = matches || pattern::NamePattern(part).matches(c.name).value_or(false);
        EXPECT_EQ(matches, c.matches) << c.filter << " on " << c.name;
    }
}

// A match that would backtrack without end stops at its limit and gives no answer; the use it
// belongs to matches nothing from then on, not even names it matches at once, and its renames
// leave names as they are. Another use of the same pattern keeps its own answers.
TEST(CorePatterns, PastTheMatchLimitMatchesNothing)
{
    pattern::NamePattern pattern("^(a|aa)+$");
    EXPECT_EQ(pattern.matches("aaaa"), true);
    EXPECT_EQ(pattern.matches(std::string(40, 'a') + "!"), std::nullopt);
    EXPECT_EQ(pattern.replaceAll(std::string(40, 'a') + "!", "b"), std::nullopt);

    pattern::JobBudget budget;
    {
        pattern::PatternUse use(budget, 3, 0);
        EXPECT_TRUE(use.matches(pattern, "aaaa"));
        EXPECT_FALSE(use.matches(pattern, std::string(40, 'a') + "!"));
        EXPECT_TRUE(use.pastLimit());
        EXPECT_FALSE(use.matches(pattern, "aaaa"));
        EXPECT_EQ(use.replaceAll(pattern, "aaaa", "b"), "aaaa");
    }
    pattern::PatternUse other(budget, 2, 0);
    EXPECT_TRUE(other.matches(pattern, "aaaa"));
    EXPECT_EQ(other.replaceAll(pattern, "aaaa", "b"), "b");
    EXPECT_FALSE(other.pastLimit());
}

// A match counts the work the engine does: the items it tries, and the bytes it moves over
// where it tries none (a look-ahead that scans to the end from every place of a name). The
// count is the same every time, and a match past its limit gives no answer whatever the
// engine's own count of steps says.
TEST(CorePatterns, MatchesCountTheEnginesWork)
{
    const std::string name = "x" + std::string(511, 'a');
    pattern::NamePattern scan("(?=.*+x)");
    pattern::MatchWork small;
    EXPECT_EQ(scan.matches("ax", small), false);
    pattern::MatchWork large;
    EXPECT_EQ(scan.matches(name, large), false);
    // From 512 places, a scan to the end: some 130,000 bytes, a quarter of a step each.
    EXPECT_LT(small.spent, 100u);
    EXPECT_GT(large.spent, 30'000u);
    EXPECT_LT(large.steps, 3'000u);
    pattern::MatchWork again;
    scan.matches(name, again);
    EXPECT_EQ(again.spent, large.spent);
    pattern::MatchWork tight{large.spent - 1};
    EXPECT_EQ(scan.matches(name, tight), std::nullopt);
    EXPECT_EQ(tight.spent, large.spent - 1);
}

// The uses of a job take its work in their order: a use whose matches cost much stops at its
// own ceiling, having taken all it may; one whose match goes past the limit of one match stops
// there, having taken what that match took; the uses after either keep the rest; once the
// job's allowance is spent, a cheap use still decides within its own floor, and a costly one
// nothing; and the same uses take the same work on every run.
TEST(CorePatterns, UsesTakeTheJobsWorkInOrder)
{
    pattern::NamePattern scanning("(?=.*+x)"); // some 67,000 steps on each long name
    pattern::NamePattern runaway("^(a|aa)+$");
    pattern::NamePattern cheap("HK");
    pattern::JobBudget none(0, 0);
    pattern::PatternUse spent(none, 1, 0);
    EXPECT_FALSE(spent.matches(cheap, "HK 01"));
    EXPECT_TRUE(spent.pastLimit());

    const std::vector<std::string> longNames(200, "x" + std::string(511, 'a'));
    const std::vector<std::string> shortNames{"HK 01", "US 01", "HK 02"};
    const auto run = [&] {
        pattern::JobBudget job;
        const std::uint64_t allowed = job.allowanceFor(longNames.size()).total();
        pattern::PatternUse first(job, longNames.size(), 0);
        for (const auto &name : longNames)
            first.matches(scanning, name);
        EXPECT_TRUE(first.pastLimit());
        EXPECT_EQ(first.spent(), allowed);
        pattern::PatternUse second(job, 1, 0);
        EXPECT_FALSE(second.matches(runaway, std::string(40, 'a') + "!"));
        EXPECT_TRUE(second.pastLimit());
        EXPECT_EQ(second.spent(), pattern::kMatchSteps);
        pattern::PatternUse third(job, shortNames.size(), 500);
        int matched = 0;
        for (const auto &name : shortNames)
            matched += third.matches(cheap, name) ? 1 : 0;
        EXPECT_FALSE(third.pastLimit());
        EXPECT_EQ(matched, 2);
        return job.spent();
    };
    const std::uint64_t once = run();
    EXPECT_EQ(run(), once);
    EXPECT_GT(once, pattern::useCeiling(longNames.size()) + pattern::kMatchSteps + 500);

    // With only the costly use's ceiling for the job, a cheap use after it decides within its
    // floor, and another costly one nothing.
    pattern::JobBudget little(pattern::useCeiling(longNames.size()));
    pattern::PatternUse first(little, longNames.size(), 0);
    for (const auto &name : longNames)
        first.matches(scanning, name);
    EXPECT_TRUE(first.pastLimit());
    pattern::PatternUse cheapUse(little, shortNames.size(), 0);
    EXPECT_TRUE(cheapUse.matches(cheap, "HK 01"));
    EXPECT_FALSE(cheapUse.pastLimit());
    pattern::PatternUse costlyUse(little, 1, 0);
    EXPECT_FALSE(costlyUse.matches(scanning, longNames.front()));
    EXPECT_TRUE(costlyUse.pastLimit());
    pattern::JobBudget nothing(pattern::useCeiling(longNames.size()), 0);
    pattern::PatternUse last(nothing, longNames.size(), 0);
    for (const auto &name : longNames)
        last.matches(scanning, name);
    pattern::PatternUse after(nothing, shortNames.size(), 0);
    EXPECT_FALSE(after.matches(cheap, "HK 01"));
    EXPECT_TRUE(after.pastLimit());
}

// Past the job's allowance, a costly use over a long list takes a text's share of its floor at a
// time, so it stops on its first text instead of spending a floor as large as its list: ten of
// them leave the floors of two uses to the cheap use after them.
TEST(CorePatterns, CostlyUsesLeaveTheFloorsToCheapOnes)
{
    pattern::NamePattern scanning("(?=.*+x)");
    pattern::NamePattern cheap("HK");
    const std::string longName = "x" + std::string(511, 'a');
    constexpr std::size_t texts = 100'000;
    pattern::JobBudget job(0, 2 * texts * pattern::kUseFloorPerText);
    for (int i = 0; i < 10; ++i) {
        pattern::PatternUse costly(job, texts, 0);
        for (std::size_t n = 0; n < texts && !costly.pastLimit(); ++n)
            costly.matches(scanning, longName);
        EXPECT_TRUE(costly.pastLimit());
        EXPECT_LE(costly.spent(), pattern::kUseFloorSlack + pattern::kUseFloorPerText);
    }
    pattern::PatternUse after(job, texts, 0);
    std::size_t matched = 0;
    for (std::size_t n = 0; n < texts; ++n)
        matched += after.matches(cheap, n % 2 ? "HK 01" : "US 01") ? 1 : 0;
    EXPECT_FALSE(after.pastLimit());
    EXPECT_EQ(matched, texts / 2);
}

// A pattern's required texts turn names away without the engine only where it could not match
// them: every pattern answers each name as it does with the texts not read (a callout at its
// start leaves it unread). Region templates are read: their words decide most names.
TEST(CorePatterns, RequiredTextsTurnAwayOnlyWhatCannotMatch)
{
    using Text = pattern::RequiredText::Text;
    const std::string region = "(?i)^(?=.*(?:香港|HK|🇭🇰))((?!(?:剩余|到期|官网|流量|过期)).)*$";
    EXPECT_EQ(pattern::RequiredText(region).texts(),
              (std::vector<Text>{{"香港", false}, {"hk", true}, {"🇭🇰", false}}));
    EXPECT_EQ(pattern::RequiredText("Hong ?Kong|HK").texts(),
              (std::vector<Text>{{"Hong", false}, {"HK", false}}));
    EXPECT_TRUE(pattern::RequiredText("(?x) H K").empty());
    EXPECT_TRUE(pattern::RequiredText("HK|.").empty());

    const char *patterns[] = {
        "(?i)^(?=.*(?:香港|HK|🇭🇰))((?!(?:剩余|到期|官网|流量|过期)).)*$",
        "(?i)(?=.*(香港|HK|Hong Kong))^((?!(TW|JP|SG|US|KR)).)*$",
        "HK|US",
        "(?i)hk",
        "(?i)ks",
        "(?i)KONG",
        "(?i)ß",
        "(?i)ä",
        "a+b",
        "ab*c",
        "(ab)+c",
        "(ab)?c",
        "a{2,}b",
        "a{0}b",
        "a{,2}b",
        "a{1,2}+b",
        "\\Qa.b\\E",
        "\\Qab\\E+c",
        "\\Q(\\E",
        "(?<=HK)\\d",
        "(?<!HK)\\d",
        "(?!x)HK",
        "[HK]K",
        "[]K]x",
        "\\.HK",
        "(?:HK|)",
        "(?i:HK)x",
        "x(?i)hk|jp",
        "(?i)x(?-i)HK",
        "\\x48K",
        "\\x{48}K",
        "(a)\\1",
        "(?#c)HK",
        "(?x) H K",
        "\\p{Han}HK",
        "{HK}",
        "HK$",
        "(?|(HK)|(JP))x",
        "(?<n>HK)\\k<n>",
        "(?'n'HK)",
        "(?P<n>JP)",
        "(?>HK|JP)+",
        "\\d+ ?(?:x|×|倍)",
        "(?s)HK.*JP",
        "(?J)HK",
        "(?U)H+K",
        "(?^i)hk",
        "k\\Ks",
        "\\0HK",
        "é+",
        "(?i)(\\[d0+(?:\\.\\d+)?)\\E*[x×倍]",
        "(HK)\\E+",
        "a\\Q\\E*b",
    };
    const char *names[] = {
        "HK 01",     "hk 01",      "Hk",         "\xE2\x84\xAA\xC5\xBF",
        "ks",        "KS",         "\xC5\xBF",   "香港 01",
        "🇭🇰 香港 1", "Hong Kong",  "HONG KONG",  "\xE2\x84\xAAONG",
        "JP 01",     "US",         "ab",         "abbc",
        "ac",        "c",          "aab",        "b",
        "a.b",       "abc",        "abbbc",      "(",
        "HK7",       "x7",         "xK",         "]Kx",
        ".HK",       "x",          "HKx",        "xhk",
        "jp",        "xJP",        "xHK",        "xhK",
        "HK 倍",     "3×",         "12 x",       "a",
        "aa",        "ä",          "Ä",          "ß",
        "SS",        "ẞ",          "HKHK",       "{HK}",
        "JPx",       "k s",        "kKs",        "ée",
        "É",         "\xFF\xFEHK", "HK 01 1.5×", "[d00 x",
    };
    for (const char *text : patterns) {
        pattern::NamePattern read(text);
        pattern::NamePattern unread(std::string("(?C)") + text);
        ASSERT_TRUE(read.ok()) << text << ": " << read.error();
        ASSERT_TRUE(unread.ok()) << text;
        for (const char *name : names)
            EXPECT_EQ(read.matches(name), unread.matches(name)) << text << " on " << name;
    }
}

// The verbs that switch off the engine's own shortcuts are refused; others are taken.
TEST(CorePatterns, VerbsThatSwitchOffTheShortcutsAreRefused)
{
    const struct {
        const char *pattern;
        const char *error; // the start of the error, or null when the pattern compiles
    } cases[] = {
        {"(*NO_START_OPT)(*NO_AUTO_POSSESS)(*NO_JIT)(?:.{0,40}){3}[!?]",
         "(*NO_START_OPT) is not allowed at offset 0"},
        {"(*UTF)(*NO_JIT)HK", "(*NO_JIT) is not allowed at offset 6"},
        {"(*NO_AUTO_POSSESS)a+b", "(*NO_AUTO_POSSESS) is not allowed"},
        {"(*NO_DOTSTAR_ANCHOR).*HK", "(*NO_DOTSTAR_ANCHOR) is not allowed"},
        {"(?u)(*NO_JIT)HK", "(*NO_JIT) is not allowed at offset 4"},
        {"(*UCP)(*LIMIT_MATCH=1000)HK", nullptr},
        {"HK(*SKIP)(*FAIL)|US", nullptr},
    };
    for (const auto &c : cases) {
        const pattern::NamePattern pattern(c.pattern);
        EXPECT_EQ(pattern.ok(), c.error == nullptr) << c.pattern;
        if (c.error)
            EXPECT_EQ(pattern.error().rfind(c.error, 0), 0u) << pattern.error();
    }
}

// Renames of a provider's override: "$1", "${1}", "$name", "${name}", "$$", a group the
// pattern does not have, empty matches, and characters rather than bytes.
TEST(CorePatterns, Renames)
{
    const struct {
        const char *pattern;
        const char *target;
        const char *name;
        const char *renamed;
    } cases[] = {
        {"(\\w+) (\\d+)", "$2-$1", "HK 01", "01-HK"},
        {"(\\w+) (\\d+)", "${2}x$$", "HK 01", "01x$"},
        {"(?<area>\\w+) \\d+", "$area/${area}", "HK 01", "HK/HK"},
        {"(HK)", "$2$9$none[$1]", "HK 01", "[HK] 01"},
        {"(?i)hk", "香港", "hk 01 HK 02", "香港 01 香港 02"},
        {"x*", "-", "香港", "-香-港-"},
        {"^(?=.*IPLC).*?(\\d+)$", "专线 $1", "HK IPLC 07", "专线 07"},
        {"(", "x", "HK 01", "HK 01"},
    };
    for (const auto &c : cases) {
        pattern::NamePattern pattern(c.pattern);
        EXPECT_EQ(pattern.replaceAll(c.name, c.target), c.renamed) << c.pattern;
    }
}

// GLOBAL holds the profile's own proxies and then its groups, not the providers' proxies; a
// GLOBAL group the profile writes itself takes its place.
TEST_F(CoreGroups, GlobalListsOwnProxiesThenGroups)
{
    auto groups = groupsOf(R"(proxy-providers:
  beta: {type: file, path: providers/beta.yaml}
proxy-groups:
  - {name: Main, type: select, use: [beta], hidden: true}
  - {name: Spare, type: fallback, proxies: [JP 01]}
)");
    EXPECT_EQ(groups.back(), kGlobal + kGlobalProxies + ", Main, Spare");

    groups = groupsOf(R"(proxy-groups:
  - {name: Main, type: select, proxies: [HK 01]}
  - {name: GLOBAL, type: select, proxies: [Main, DIRECT], icon: "https://icons.test/g.png"}
  - {name: Spare, type: fallback, proxies: [JP 01]}
)");
    EXPECT_EQ(groups, (std::vector<std::string>{
                          "Main Selector: HK 01", "Spare Fallback: JP 01",
                          "GLOBAL Selector: Main, DIRECT icon=https://icons.test/g.png"}));
}

// A proxy or group name is at most 512 bytes, as patterns are matched against names: a profile
// with a longer one is refused, naming which one by its place and why; a provider's proxy with
// one, or whose override renames it past the bound (each rename doubling it here), is left
// out, and the log says which and why.
TEST_F(CoreGroups, NamesPastTheBoundAreLeftOut)
{
    for (const std::size_t size : {std::size_t(512), std::size_t(513)}) {
        const Json config = {{"proxies",
                              {{{"name", "x"}, {"type", "ss"}},
                               {{"name", std::string(size, 'n')}, {"type", "ss"}}}}};
        EXPECT_EQ(pelmo::validateConfig(config),
                  size > 512 ? "proxy 2: a name longer than 512 bytes" : "");
        const Json groups = {
            {"proxy-groups",
             {{{"name", "G"}, {"type", "select"}, {"proxies", {"DIRECT"}}},
              {{"name", std::string(size, 'g')}, {"type", "select"}, {"proxies", {"DIRECT"}}}}}};
        EXPECT_EQ(pelmo::validateConfig(groups),
                  size > 512 ? "proxy group 2: a name longer than 512 bytes" : "");
    }
    std::string doubling;
    for (int i = 0; i < 10; ++i)
        doubling += "        - {pattern: \"(.)\", target: \"$1$1\"}\n";
    std::vector<std::string> lines;
    const auto groups = groupsOf(R"p(proxy-providers:
  long:
    type: inline
    payload:
      - {name: ok-1, type: ss, server: 127.0.0.1, port: 5001}
      - {name: )p" + std::string(513, 'L') +
                                     R"p(, type: ss, server: 127.0.0.1, port: 5002}
  growing:
    type: inline
    payload:
      - {name: g, type: ss, server: 127.0.0.1, port: 5003}
    override:
      proxy-name:
)p" + doubling + R"p(proxy-groups:
  - {name: Bounded, type: select, use: [long, growing]}
)p",
                                 &lines);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), "Bounded Selector: ok-1");
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "[Provider] long: proxy 2 has a name longer than 512 bytes and is left out",
                  "[Provider] growing: the override makes the name of g longer than 512 "
                  "bytes; it is left out"}));
}

// Group lists a real core refuses: a name taken twice, a provider that is not there, groups
// that name each other in a ring.
TEST_F(CoreGroups, RefusedGroupLists)
{
    const struct {
        const char *groups;
        const char *error; // empty when the profile is accepted
    } cases[] = {
        {"  - {name: HK 01, type: select, proxies: [US 01]}\n",
         "proxy group HK 01: the duplicate name"},
        {"  - {name: A, type: select, proxies: [US 01]}\n  - {name: A, type: select, proxies: "
         "[HK 01]}\n",
         "proxy group A: the duplicate name"},
        {"  - {name: DIRECT, type: select, proxies: [US 01]}\n",
         "proxy group DIRECT: the duplicate name"},
        {"  - {name: GLOBAL, type: select, proxies: [US 01, DIRECT]}\n", ""},
        {"  - {name: A, type: select, use: [alpha, nope]}\n",
         "proxy group A: proxy provider nope not found"},
        {"  - {name: A, type: select, use: [nope], include-all-providers: true}\n", ""},
        {"  - {name: A, type: select, proxies: [A]}\n",
         "loop is detected in ProxyGroup, please check following ProxyGroups: [A]"},
        {"  - {name: Top, type: select, proxies: [DIRECT, A]}\n"
         "  - {name: A, type: select, proxies: [HK 01, B]}\n"
         "  - {name: B, type: url-test, proxies: [C]}\n"
         "  - {name: C, type: fallback, proxies: [US 01, A]}\n",
         "loop is detected in ProxyGroup, please check following ProxyGroups: [A B C]"},
        {"  - {name: A, type: select, proxies: [B, C]}\n"
         "  - {name: B, type: select, proxies: [C]}\n"
         "  - {name: C, type: select, proxies: [HK 01]}\n",
         ""},
    };
    for (const auto &c : cases) {
        const Json config = pelmo::parseConfigDocument(
            std::string(kProxies) +
            "proxy-providers:\n  alpha: {type: file, path: providers/alpha.yaml}\n"
            "proxy-groups:\n" +
            c.groups);
        EXPECT_EQ(pelmo::validateConfig(config), c.error) << c.groups;
    }
}

// A provider file may sit in a directory SAFE_PATHS names; nowhere else outside the home.
TEST_F(CoreGroups, ProviderPathsStayInsideAllowedDirectories)
{
    QTemporaryDir home;
    QTemporaryDir other;
    const std::string homePath = home.path().toStdString();
    const std::string otherFile = other.filePath(QStringLiteral("p.yaml")).toStdString();
    QFile file(QString::fromStdString(otherFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir(home.path()).mkpath(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::link(other.path(), home.filePath(QStringLiteral("sub/link"))));

    EXPECT_EQ(pelmo::ProviderPaths(homePath).resolve("sub/../p.yaml"), homePath + "/p.yaml");
    EXPECT_EQ(pelmo::ProviderPaths(homePath).resolve(homePath + "/sub/x"), homePath + "/sub/x");
    EXPECT_EQ(pelmo::ProviderPaths(homePath).resolve("../p.yaml"), "");
    EXPECT_EQ(pelmo::ProviderPaths(homePath).resolve(otherFile), "");
    // A link inside the home that leads out of it.
    EXPECT_EQ(pelmo::ProviderPaths(homePath).resolve("sub/link/p.yaml"), "");
    EXPECT_EQ(pelmo::ProviderPaths("").resolve("p.yaml"), "");
    setenv("SAFE_PATHS", ("/nonexistent:" + other.path().toStdString()).c_str(), 1);
    EXPECT_EQ(pelmo::ProviderPaths(homePath).resolve(otherFile),
              QFileInfo(QString::fromStdString(otherFile)).canonicalFilePath().toStdString());
}

namespace {

// Loads `config` as a setup does, with no provider files.
pelmo::LoadResult loaded(const Json &config)
{
    pelmo::LoadCache cache;
    pelmo::LoadContext job;
    return pelmo::loadProxies(config, pelmo::ProviderPaths(""), std::nullopt, cache, job);
}

// How many times longer, in this thread's CPU time, `run(4 * n)` takes than `run(n)`: about
// 4 for a path linear in n, 16 for one quadratic.
double growthOver4x(const std::function<void(int)> &run, int n)
{
    run(n / 4); // the allocator's and the engine's first use is not measured
    const auto small = threadCpuTime();
    run(n);
    const auto middle = threadCpuTime();
    run(4 * n);
    const auto large = threadCpuTime();
    return double((large - middle).count()) /
           double(std::max<long long>(1, (middle - small).count()));
}

} // namespace

// Tens of thousands of providers: found by name wherever the core looks one up (a group's
// "use", the providers it keeps, the report of them, the answer of every proxy), so four
// times the providers cost about four times as much.
TEST(CoreScaling, ProvidersAreFoundByName)
{
    const auto run = [](int count) {
        // Written as text and read as the core reads a setup: a tree's own lookup by key reads
        // every key before it.
        std::string providers;
        std::string used;
        for (int i = 0; i < count; ++i) {
            const std::string name = "p" + std::to_string(i);
            providers += (i ? ",\"" : "\"") + name +
                         R"(":{"type":"inline","payload":[{"name":"proxy )" + name +
                         R"(","type":"ss","port":9}]})";
            used += (i ? ",\"" : "\"") + name + "\"";
        }
        const Json config = pelmo::parseJsonText(
            R"({"proxies":[],"proxy-providers":{)" + providers +
            R"(},"proxy-groups":[{"name":"All","type":"select","include-all-providers":true},)" +
            R"({"name":"Used","type":"url-test","use":[)" + used + "]}]}");
        ASSERT_EQ(pelmo::validateConfig(config), "");
        const pelmo::LoadResult result = loaded(config);
        ASSERT_EQ(result.error, "");
        const pelmo::ProviderReport report(config, result.providers, QDateTime());
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(report.contains("p" + std::to_string(i)));
        ASSERT_EQ(Json::parse(report.listText()).size(), std::size_t(count));
        // Read without keeping the order of its keys, which would read every key before each.
        const nlohmann::json answer = nlohmann::json::parse(result.registry.proxiesAnswer());
        ASSERT_EQ(answer["Used"]["all"].size(), std::size_t(count));
    };
    EXPECT_LT(growthOver4x(run, 1'000), 8.0);
}

// A delay result costs the automatic groups its member is in; delays kept across a provider
// update have each group choose once. Four times the members, about four times the cost.
TEST(CoreScaling, DelayResultsCostTheirGroups)
{
    const auto run = [](int count) {
        Json config = {{"proxies", Json::array()},
                       {"proxy-groups",
                        {{{"name", "Auto"}, {"type", "url-test"}, {"proxies", Json::array()}},
                         {{"name", "Spare"}, {"type", "fallback"}, {"proxies", Json::array()}}}}};
        for (int i = 0; i < count; ++i) {
            const std::string name = "m" + std::to_string(i);
            config["proxies"].push_back({{"name", name}, {"type", "ss"}, {"port", 9}});
            config["proxy-groups"][0]["proxies"].push_back(name);
            config["proxy-groups"][1]["proxies"].push_back(name);
        }
        pelmo::LoadResult tested = loaded(config);
        // Member i answers in 2000 - i % 1000 ms: the first of the fastest in the group's order
        // is the url-test's choice, the first that answers the fallback's.
        for (int i = 0; i < count; ++i)
            tested.registry.recordDelay("m" + std::to_string(i), 2000 - i % 1000);
        const std::string fastest = "m" + std::to_string(std::min(count, 1000) - 1);
        EXPECT_EQ(tested.registry.findGroup("Auto")->now, fastest);
        EXPECT_EQ(tested.registry.findGroup("Spare")->now, "m0");
        pelmo::LoadResult updated = loaded(config);
        updated.registry.keepDelaysOf(tested.registry);
        EXPECT_EQ(updated.registry.findGroup("Auto")->now, fastest);
        EXPECT_EQ(updated.registry.findGroup("Spare")->now, "m0");
    };
    EXPECT_LT(growthOver4x(run, 2'500), 8.0);
}
