// The core's long jobs over its socket: a setup is one job with one allowance of work for all
// its patterns, counted in the engine's steps, so that a profile gives the same groups on
// every run, idle or beside busy processes, and whatever the core did before; a pattern past
// its limit takes nothing where it went past and nothing else with it; uses past the
// allowance are the last ones in the profile's order; the core answers other requests while
// a job runs; provider updates read again only what changed. The hostile shapes are scaled
// down (and the allowance with them, where a row reaches its end): each row proves its bound
// by what the core did (its answers, the groups, the matches it ran), not by time.
#include "support/busy_processes.h"
#include "support/core_socket.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

// The parts of the one filter of the "many parts in one filter" row, one proxy each.
constexpr int kFilterParts = 300;

Json proxy(const std::string &name, int port = 9)
{
    return {{"name", name}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", port}};
}

std::string setupOf(const Json &config)
{
    return Json({{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}}).dump();
}

// A pattern that backtracks without end on a name of many "a" and one "!": its match goes
// past the engine's steps at once. `tag` makes each text one of its own.
std::string runaway(int tag)
{
    return "^(a|aa)+$(?#" + std::to_string(tag) + ")";
}
const std::string kRunawayName = std::string(40, 'a') + "!";

// A filter that takes names with "HK" at once, but goes past the steps of one match on each
// long name that ends in "!".
std::string costlyFilter(int tag)
{
    return "(?:.{0,20}){3}[!?]|HK(?#" + std::to_string(tag) + ")";
}
std::string longName(int i)
{
    const std::string number = std::to_string(i);
    return number + std::string(500 - number.size(), 'a') + "!";
}
// A filter that takes names with "HK", and that costs each scanning name some 34,000 steps (a
// scan to the end from each of its places), within the limit of one match: a use over 200
// of them reaches its own ceiling.
std::string scanningFilter(int tag)
{
    return "(?=.*+x)|HK(?#" + std::to_string(tag) + ")";
}
// A group over the provider "long" whose filter is scanningFilter(tag).
Json scanningGroup(const std::string &name, int tag)
{
    return {{"name", name}, {"type", "select"}, {"use", {"long"}}, {"filter", scanningFilter(tag)}};
}
std::string scanningName(int i)
{
    return "x" + longName(i);
}
// Gives the proxies of `provider` scanning names.
void scanningNames(Json &provider)
{
    Json &payload = provider["payload"];
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i]["name"] = scanningName(int(i));
}

// A region template as providers write them, over names as long as real ones get.
const std::string kRegion = "(?i)^(?=.*(?:香港|HK|🇭🇰))((?!(?:剩余|到期|官网|流量|过期)).)*$";
const std::vector<std::string> kRegionWords{"香港", "台湾", "日本", "新加坡", "美国",   "韩国",
                                            "英国", "德国", "法国", "荷兰",   "加拿大", "澳大利亚"};

std::string regionFilter(const std::string &word)
{
    return "(?i)^(?=.*(?:" + word + "))((?!(?:剩余|到期|官网|流量|过期)).)*$";
}

// `count` proxies named as providers name them, region by region.
Json regionProxies(int count)
{
    Json proxies = Json::array();
    for (int i = 0; i < count; ++i)
        proxies.push_back(proxy(kRegionWords[std::size_t(i) % kRegionWords.size()] + " " +
                                std::to_string(i) + " | IPLC 专线 1.0x"));
    return proxies;
}

Json inlineProvider(Json payload)
{
    return {{"type", "inline"}, {"payload", std::move(payload)}};
}

// A long name that holds every region's word, so that no region filter turns it away unread,
// and that none of them takes (it ends in a word they exclude): each costs a filter its length.
std::string wordyName(int i)
{
    std::string name;
    for (const auto &word : kRegionWords)
        name += word;
    name += std::to_string(i);
    return name + std::string(500 - name.size(), 'a') + "剩余";
}

// An ordinary provider of 300 proxies and one of 150 long names, and 12 region groups over
// both: each group costs its long names some 900,000 steps (below the ceiling of one use), and
// 3,000,000 steps end in the fourth group or so.
Json regionsBesideLongNames(bool withLongNames = true)
{
    Json config = {{"proxies", Json::array()},
                   {"proxy-providers", {{"ordinary", inlineProvider(regionProxies(300))}}},
                   {"proxy-groups", Json::array()}};
    Json used = {"ordinary"};
    if (withLongNames) {
        Json names = Json::array();
        for (int i = 0; i < 150; ++i)
            names.push_back(proxy(wordyName(i)));
        config["proxy-providers"]["long"] = inlineProvider(names);
        used.push_back("long");
    }
    for (const auto &word : kRegionWords)
        config["proxy-groups"].push_back(
            {{"name", word}, {"type", "url-test"}, {"use", used}, {"filter", regionFilter(word)}});
    return config;
}
constexpr int kSmallJob = 3'000'000;

// The groups of the core's answer, by name, and the groups its limit messages named: what
// two runs of one profile must give alike.
struct Outcome {
    Json groups = Json::object();
    Json limited = Json::array();
    bool operator==(const Outcome &) const = default;
};

Outcome outcomeOf(CoreSocket &core, const Json &config)
{
    core.messages.clear();
    Outcome out;
    if (core.call("setupConfig", setupOf(config), 120000)["data"] != Json(""))
        return out;
    const nlohmann::json proxies = core.proxies();
    for (const auto &group : config["proxy-groups"]) {
        const std::string name = group["name"];
        out.groups[name] = Json::parse(proxies[name]["all"].dump());
    }
    for (const Json &limit : core.messagesOf("limit"))
        out.limited.push_back(limit["groups"]);
    return out;
}

// The digest the core once kept decisions by (the names of a list, the profile's own proxies
// in name order): 64 bits of the standard library's string hash, which a profile can aim at.
std::uint64_t oldDigestOf(const std::vector<std::string> &names)
{
    const std::hash<std::string_view> hash;
    std::uint64_t digest = names.size();
    for (const auto &name : names)
        digest = digest * 1'000'003 ^ hash(name);
    return digest;
}

// That hash (64-bit MurmurHash2 with the library's seed) read backwards: the last eight bytes
// of a text of 24 whose first sixteen are `prefix` and whose hash is `target`.
std::string lastBlockFor(const std::string &prefix, std::uint64_t target)
{
    constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
    constexpr std::uint64_t kSeed = 0xc70f6907ULL;
    const auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); };
    std::uint64_t inverse = kMul; // Newton's steps, each doubling the bits that are right
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - kMul * inverse;
    std::uint64_t hash = kSeed ^ (24 * kMul);
    for (int block = 0; block < 2; ++block) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, prefix.data() + 8 * block, 8);
        hash ^= shiftMix(bytes * kMul) * kMul;
        hash *= kMul;
    }
    const std::uint64_t last = shiftMix(shiftMix(target) * inverse);
    const std::uint64_t mixed = last * inverse ^ hash;
    const std::uint64_t bytes = shiftMix(mixed * inverse) * inverse;
    std::string out(8, '\0');
    std::memcpy(out.data(), &bytes, 8);
    return out;
}

// Two lists of names the old digest could not tell apart: {"HK 01"} and {"HK 02", a name made
// for it}, found by a small search for one whose bytes are all printable.
std::optional<std::pair<std::vector<std::string>, std::vector<std::string>>> forgedPair()
{
    const std::vector<std::string> one{"HK 01"};
    const std::string first = "HK 02";
    const std::uint64_t wanted = oldDigestOf(one);
    const std::uint64_t before =
        (2 * 1'000'003ULL ^ std::hash<std::string_view>()(first)) * 1'000'003ULL;
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::uint64_t tried = 0; tried < 10'000'000; ++tried) {
        std::string prefix = "HK 03 ";
        for (std::uint64_t n = tried; prefix.size() < 16; n /= letters.size())
            prefix += letters[n % letters.size()];
        const std::string last = lastBlockFor(prefix, wanted ^ before);
        if (!std::ranges::all_of(last, [](char c) { return c > ' ' && c < 0x7f; }))
            continue;
        const std::vector<std::string> two{first, prefix + last};
        if (oldDigestOf(two) != wanted)
            return std::nullopt; // the library hashes otherwise
        return std::pair(one, two);
    }
    return std::nullopt;
}

} // namespace

class TestCoreJobs : public QObject {
    Q_OBJECT
private slots:
    void hostileShapes_data();
    void hostileShapes();
    void theSameProfileGivesTheSameGroups();
    void aCutIsNotKeptForTheNextProfile();
    void aForgedDigestPairGivesEachListItsGroups();
    void requestsAreAnsweredWhileASetupRuns();
    void aLongSetupLineKeepsItsTurn();
    void providerUpdatesMatchAgainOnlyWhatChanged();
    void healthCheckFollowsTheAnswer();

private:
    // A core of its own, with `jobWork` steps for a job's patterns (0: the core's own).
    std::unique_ptr<CoreSocket> startCore(const QStringList &launcher = {}, int jobWork = 0);
    QTemporaryDir m_dir;
    int m_run = 0;
};

std::unique_ptr<CoreSocket> TestCoreJobs::startCore(const QStringList &launcher, int jobWork)
{
    const QString dir = m_dir.filePath(QStringLiteral("run-%1").arg(++m_run));
    QDir().mkpath(dir);
    if (jobWork > 0)
        qputenv("PELMO_JOB_WORK", QByteArray::number(jobWork));
    auto core = std::make_unique<CoreSocket>(dir, launcher);
    qunsetenv("PELMO_JOB_WORK");
    if (core->connected())
        core->call("initClash", Json({{"home-dir", dir.toStdString()}, {"version", 14}}).dump());
    return core;
}

// Each row: a configuration (and the allowance of work its core has, where the row reaches
// the end of it), what the core answers to its setup, the groups it then reports (those
// named), the groups the "limit" message names, and how much the job did at most.
void TestCoreJobs::hostileShapes_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("jobWork");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("groups");  // {name: members, or their count} to check
    QTest::addColumn<QByteArray>("limited"); // the groups the limit message names
    QTest::addColumn<int>("selections");     // providers selected from: once each
    QTest::addColumn<int>("matches");        // the matches the job ran, at most

    // Renames that each go past the engine's steps on the name the one before left as it
    // was: once a round each, they cost the load over again. Now each is one match, the load
    // runs once, and the rename after them that never went past still renames.
    {
        Json renames = Json::array();
        for (int i = 0; i < 40; ++i)
            renames.push_back({{"pattern", runaway(i)}, {"target", "x"}});
        renames.push_back({{"pattern", " (\\d)$"}, {"target", " 0$1"}});
        Json config = {
            {"proxies", Json::array()},
            {"proxy-providers",
             {{"chain",
               {{"type", "inline"},
                {"payload", {proxy(kRunawayName), proxy("HK 1")}},
                {"override", {{"proxy-name", renames}}}}}}},
            {"proxy-groups", {{{"name", "All"}, {"type", "select"}, {"use", {"chain"}}}}}};
        QTest::newRow("a chain of renames")
            << QByteArray::fromStdString(config.dump()) << false << 0 << QByteArray("")
            << QByteArray::fromStdString(Json({{"All", {kRunawayName, "HK 01"}}}).dump())
            << QByteArray(R"(["All"])") << 1 << 40 + 2;
    }
    // The same chain spread over a hundred providers of one proxy each.
    {
        Json config = {{"proxies", Json::array()}, {"proxy-providers", Json::object()}};
        for (int i = 0; i < 100; ++i) {
            config["proxy-providers"]["p" + std::to_string(1000 + i)] = {
                {"type", "inline"},
                {"payload", {proxy(kRunawayName + std::to_string(i))}},
                {"override", {{"proxy-name", {{{"pattern", runaway(i)}, {"target", "x"}}}}}}};
        }
        config["proxy-groups"] = {{{"name", "All"},
                                   {"type", "select"},
                                   {"include-all-providers", true},
                                   {"filter", "99$"}}};
        QTest::newRow("a chain over providers")
            << QByteArray::fromStdString(config.dump()) << false << 0 << QByteArray("")
            << QByteArray::fromStdString(Json({{"All", {kRunawayName + "99"}}}).dump())
            << QByteArray(R"(["All"])") << 100 << 100 + 100;
    }
    // A group name past the bound was matched whole by an exclusion, holding the core for a
    // minute: the profile is refused, saying which group and why.
    {
        const Json config = {{"proxies", {proxy("HK 01")}},
                             {"proxy-groups",
                              {{{"name", std::string(513, 'g')},
                                {"type", "select"},
                                {"proxies", {"HK 01"}},
                                {"exclude-filter", "x"}}}}};
        QTest::newRow("a long group name")
            << QByteArray::fromStdString(config.dump()) << false << 0
            << QByteArray("proxy group 1: a name longer than 512 bytes") << QByteArray("{}")
            << QByteArray("[]") << 0 << 0;
    }
    // Ordinary region filters over an ordinary provider and one of long names on which each
    // goes past the steps of one match: the long names' uses take nothing; the ordinary
    // provider's keep every member.
    {
        Json config = {{"proxies", Json::array()},
                       {"proxy-providers",
                        {{"ordinary", inlineProvider(Json::array())},
                         {"long", inlineProvider(Json::array())}}},
                       {"proxy-groups", Json::array()}};
        for (int i = 0; i < 20; ++i)
            config["proxy-providers"]["ordinary"]["payload"].push_back(
                proxy((i % 2 ? "HK " : "JP ") + std::to_string(i)));
        for (int i = 0; i < 400; ++i)
            config["proxy-providers"]["long"]["payload"].push_back(proxy(longName(i)));
        Json groups = Json::object();
        Json limited = Json::array();
        for (int g = 0; g < 6; ++g) {
            const std::string name = "Region " + std::to_string(g);
            config["proxy-groups"].push_back({{"name", name},
                                              {"type", "url-test"},
                                              {"use", {"ordinary", "long"}},
                                              {"filter", costlyFilter(g)}});
            groups[name] = Json::array();
            for (int i = 1; i < 20; i += 2)
                groups[name].push_back("HK " + std::to_string(i));
            limited.push_back(name);
        }
        QTest::newRow("long names beside ordinary ones")
            << QByteArray::fromStdString(config.dump()) << false << 0 << QByteArray("")
            << QByteArray::fromStdString(groups.dump()) << QByteArray::fromStdString(limited.dump())
            << 2 << 6 * (400 + 20);
    }
    // Region groups as providers write them, over names as long as some providers write them:
    // read in full, idle and beside two busy processes on the core's CPU alike.
    {
        Json config = {{"proxies", Json::array()}, {"proxy-groups", Json::array()}};
        const std::vector<std::string> regions{"🇭🇰 香港", "🇯🇵 日本", "🇺🇸 美国", "🇸🇬 新加坡"};
        std::string tail;
        while (tail.size() < 280)
            tail += " | IPLC 专线 家宽 倍率 1.5 解锁 Netflix";
        for (int i = 0; i < 2000; ++i)
            config["proxies"].push_back(
                proxy(regions[std::size_t(i) % regions.size()] + " " + std::to_string(i) + tail));
        Json groups = Json::object();
        for (int g = 0; g < 4; ++g) {
            const std::string name = "HK " + std::to_string(g);
            config["proxy-groups"].push_back({{"name", name},
                                              {"type", "select"},
                                              {"include-all-proxies", true},
                                              {"filter", kRegion + "(?#" + name + ")"}});
            groups[name] = 500; // every Hong Kong proxy
        }
        for (const bool busy : {false, true}) {
            QTest::newRow(busy ? "large region groups, busy" : "large region groups, idle")
                << QByteArray::fromStdString(config.dump()) << busy << 0 << QByteArray("")
                << QByteArray::fromStdString(groups.dump()) << QByteArray("[]") << 0 << 4 * 8000;
        }
    }
    // Many tiny objects in a key the core does not read: accepted, nothing matched.
    {
        Json config = {{"proxies", {proxy("HK 01")}}, {"x-tiny", Json::array()}};
        for (int i = 0; i < 50000; ++i)
            config["x-tiny"].push_back(Json::object());
        QTest::newRow("many tiny objects")
            << QByteArray::fromStdString(config.dump()) << false << 0 << QByteArray("")
            << QByteArray("{}") << QByteArray("[]") << 0 << 0;
    }
    // Region groups listed first, then 300 groups of cheap filters of their own over a
    // provider of long names: under shares of the job's time by weight the region groups got a few
    // microseconds each and held nothing. Each use takes what it costs: all are read in full.
    {
        Json config = {{"proxies", Json::array()},
                       {"proxy-providers",
                        {{"ordinary", inlineProvider(regionProxies(120))},
                         {"long", inlineProvider(Json::array())}}},
                       {"proxy-groups", Json::array()}};
        for (int i = 0; i < 200; ++i)
            config["proxy-providers"]["long"]["payload"].push_back(
                proxy("q" + std::to_string(10000 + i) + std::string(506, 'a')));
        Json groups = Json::object();
        for (const auto &word : kRegionWords) {
            config["proxy-groups"].push_back({{"name", word},
                                              {"type", "select"},
                                              {"use", {"ordinary", "long"}},
                                              {"filter", regionFilter(word)}});
            groups[word] = 10;
        }
        for (int i = 0; i < 300; ++i) {
            const std::string name = "q" + std::to_string(10000 + i);
            config["proxy-groups"].push_back(
                {{"name", name}, {"type", "select"}, {"use", {"long"}}, {"filter", "^" + name}});
            groups[name] = 1; // the one long name it takes, or COMPATIBLE
        }
        groups["q10299"] = Json::array({"COMPATIBLE"});
        QTest::newRow("cheap filters after region groups")
            << QByteArray::fromStdString(config.dump()) << false << 0 << QByteArray("")
            << QByteArray::fromStdString(groups.dump()) << QByteArray("[]") << 2
            << 12 * 320 + 300 * 200;
    }
    // Costly uses listed first, each over 200 long names: each stops at its own ceiling, and
    // the region groups after them keep every member.
    {
        Json config = regionsBesideLongNames();
        scanningNames(config["proxy-providers"]["long"]);
        Json costly = Json::array();
        Json limited = Json::array();
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Costly " + std::to_string(i);
            costly.push_back(scanningGroup(name, i));
            limited.push_back(name);
        }
        for (auto &group : config["proxy-groups"])
            group["use"] = {"ordinary"};
        costly.insert(costly.end(), config["proxy-groups"].begin(), config["proxy-groups"].end());
        config["proxy-groups"] = costly;
        Json groups = Json::object();
        for (const auto &word : kRegionWords)
            groups[word] = 25;
        groups["Costly 0"] = Json::array({"COMPATIBLE"});
        QTest::newRow("costly uses before ordinary ones")
            << QByteArray::fromStdString(config.dump()) << false << 8'000'000 << QByteArray("")
            << QByteArray::fromStdString(groups.dump()) << QByteArray::fromStdString(limited.dump())
            << 2 << 4 * 200 + 12 * 300;
    }
    // Past the allowance, the costly uses after that point in the profile's order match
    // nothing and are named; those before it keep their members, and so do the cheap ones
    // after it, within their own floors.
    {
        Json config = regionsBesideLongNames();
        scanningNames(config["proxy-providers"]["long"]);
        Json ordered = Json::array();
        Json limited = Json::array();
        Json groups = Json::object();
        for (std::size_t i = 0; i < 6; ++i) {
            Json group = config["proxy-groups"][i];
            group["use"] = {"ordinary"};
            ordered.push_back(group);
            if (i == 3) {
                for (int c = 0; c < 4; ++c) {
                    const std::string name = "Costly " + std::to_string(c);
                    ordered.push_back(scanningGroup(name, c));
                    limited.push_back(name);
                }
            }
            groups[group["name"].get<std::string>()] = 25;
        }
        // The message names the groups in name order.
        Json sorted = limited;
        std::sort(sorted.begin(), sorted.end());
        config["proxy-groups"] = ordered;
        QTest::newRow("uses past the allowance")
            << QByteArray::fromStdString(config.dump()) << false << kSmallJob << QByteArray("")
            << QByteArray::fromStdString(groups.dump()) << QByteArray::fromStdString(sorted.dump())
            << 2 << 6 * 300 + 4 * 200;
    }
    // Hundreds of parts in one filter: compiling each is work too, and the parts past the
    // allowance are neither compiled nor matched; those before it take their proxies.
    {
        Json config = {{"proxies", Json::array()},
                       {"proxy-groups",
                        {{{"name", "Parts"},
                          {"type", "select"},
                          {"include-all-proxies", true},
                          {"filter", ""}}}}};
        std::string filter;
        for (int i = 0; i < kFilterParts; ++i) {
            const std::string name = "n" + std::to_string(1000 + i);
            config["proxies"].push_back(proxy(name));
            filter += (filter.empty() ? "^" : "`^") + name + "$";
        }
        config["proxy-groups"][0]["filter"] = filter;
        QTest::newRow("many parts in one filter")
            << QByteArray::fromStdString(config.dump()) << false << 1'000'000 << QByteArray("")
            << QByteArray("{}") << QByteArray(R"(["Parts"])") << 0 << kFilterParts * kFilterParts;
    }
    // Groups that name each other in a ring of 2,000: refused with the first few names and a
    // count, not a message of every name.
    {
        Json config = {{"proxies", {proxy("HK 01")}}, {"proxy-groups", Json::array()}};
        for (int i = 0; i < 2000; ++i)
            config["proxy-groups"].push_back({{"name", "g" + std::to_string(i)},
                                              {"type", "select"},
                                              {"proxies", {"g" + std::to_string((i + 1) % 2000)}}});
        QTest::newRow("a ring of groups")
            << QByteArray::fromStdString(config.dump()) << false << 0
            << QByteArray("loop is detected in ProxyGroup, please check following ProxyGroups: "
                          "[g0 g1 g2 g3 g4 g5 g6 g7 g8 g9 and 1990 more]")
            << QByteArray("{}") << QByteArray("[]") << 0 << 0;
    }
    // Groups that together list more than the bound of members' names: refused, as no
    // application could read the answer to getProxies.
    {
        Json config = {{"proxies", Json::array()}, {"proxy-groups", Json::array()}};
        for (int i = 0; i < 1100; ++i)
            config["proxies"].push_back(proxy(std::to_string(i) + std::string(508, 'p')));
        for (int g = 0; g < 121; ++g)
            config["proxy-groups"].push_back({{"name", "All " + std::to_string(g)},
                                              {"type", "select"},
                                              {"include-all-proxies", true}});
        QTest::newRow("groups past the bound of members")
            << QByteArray::fromStdString(config.dump()) << false << 0
            << QByteArray("proxy groups: more than 2000000 members or 64 MiB of member names in "
                          "all groups")
            << QByteArray("{}") << QByteArray("[]") << 0 << 0;
    }
}

void TestCoreJobs::hostileShapes()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, busy);
    QFETCH(int, jobWork);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, groups);
    QFETCH(QByteArray, limited);
    QFETCH(int, selections);
    QFETCH(int, matches);

    const int cpu = sched_getcpu();
    std::unique_ptr<BusyProcesses> competitors;
    if (busy)
        competitors = std::make_unique<BusyProcesses>(cpu, 2);
    const std::unique_ptr<CoreSocket> core =
        startCore(busy ? BusyProcesses::pinnedTo(cpu) : QStringList{}, jobWork);
    QVERIFY(core->connected());
    const Json setup = setupOf(Json::parse(config.toStdString()));
    QCOMPARE(core->call("setupConfig", setup, 120000)["data"], Json(reply.toStdString()));

    const nlohmann::json proxies = core->proxies();
    const Json wantedGroups = Json::parse(groups.toStdString());
    for (const auto &[name, members] : wantedGroups.items()) {
        QVERIFY2(proxies.contains(name), name.c_str());
        if (members.is_number())
            QCOMPARE(proxies[name]["all"].size(), members.get<std::size_t>());
        else
            QCOMPARE(proxies[name]["all"].dump(), nlohmann::json::parse(members.dump()).dump());
    }
    const QList<Json> limits = core->messagesOf("limit");
    const Json wanted = Json::parse(limited.toStdString());
    QCOMPARE(int(limits.size()), wanted.empty() ? 0 : 1);
    if (!wanted.empty())
        QCOMPARE(limits.front()["groups"].dump(), wanted.dump());

    const QList<Json> setups = core->journal().of("setupConfig");
    QCOMPARE(int(setups.size()), 1);
    const Json job = setups.front().value("job", Json::object());
    QCOMPARE(job.value("providerSelections", 0), selections);
    QVERIFY2(job.value("matches", 0) <= matches, job.dump().c_str());
    // Uses past the allowance are neither compiled nor matched: of the filter's parts, those
    // before the point where the work ran out took their proxies, in order.
    if (QByteArray(QTest::currentDataTag()) == "many parts in one filter") {
        const auto &members = proxies["Parts"]["all"];
        // The allowance ends inside the filter: some parts took their proxies, not all.
        QVERIFY2(!members.empty() && members.size() < std::size_t(kFilterParts),
                 std::to_string(members.size()).c_str());
        for (std::size_t i = 0; i < members.size(); ++i)
            QCOMPARE(members[i].get<std::string>(), "n" + std::to_string(1000 + i));
        QVERIFY2(job.value("compiled", 0) <= int(members.size()) + 1, job.dump().c_str());
    }
}

// A profile that goes past its job's allowance, set up five times: three times in one core
// (matched once, then kept and taken again) and twice in another beside two busy processes on
// its CPU. Each run gives the same groups and names the same groups as lacking members: those
// of the costly uses after the point where the work ran out, in the profile's order.
void TestCoreJobs::theSameProfileGivesTheSameGroups()
{
    const Json config = regionsBesideLongNames();
    std::vector<Outcome> outcomes;
    {
        const std::unique_ptr<CoreSocket> core = startCore({}, kSmallJob);
        QVERIFY(core->connected());
        for (int run = 0; run < 3; ++run)
            outcomes.push_back(outcomeOf(*core, config));
    }
    {
        const int cpu = sched_getcpu();
        const BusyProcesses competitors(cpu, 2);
        const std::unique_ptr<CoreSocket> core = startCore(BusyProcesses::pinnedTo(cpu), kSmallJob);
        QVERIFY(core->connected());
        for (int run = 0; run < 2; ++run)
            outcomes.push_back(outcomeOf(*core, config));
    }
    const Outcome &first = outcomes.front();
    for (const Outcome &outcome : outcomes) {
        QCOMPARE(outcome.groups.dump(), first.groups.dump());
        QCOMPARE(outcome.limited.dump(), first.limited.dump());
    }
    // Every group keeps its ordinary members (their uses are cheap, within their own floors);
    // the groups named are the last ones, whose long names' uses came after the work ran out.
    for (const auto &word : kRegionWords)
        QCOMPARE(first.groups[word].size(), std::size_t(25));
    QCOMPARE(int(first.limited.size()), 1);
    const Json &named = first.limited.front();
    QVERIFY(named.size() > 1 && named.size() < kRegionWords.size());
    QVERIFY(std::ranges::find(named, Json(kRegionWords.back())) != named.end());
    QVERIFY(std::ranges::find(named, Json(kRegionWords.front())) == named.end());
}

// What a job cut is not kept: a profile past its allowance, then the same profile without the
// provider that cost it, gives the second its groups in full, as a fresh core does; and the
// first again gives what it gave the first time.
void TestCoreJobs::aCutIsNotKeptForTheNextProfile()
{
    const Json hostile = regionsBesideLongNames();
    const Json ordinary = regionsBesideLongNames(false);
    Outcome fresh;
    {
        const std::unique_ptr<CoreSocket> core = startCore({}, kSmallJob);
        QVERIFY(core->connected());
        fresh = outcomeOf(*core, ordinary);
    }
    QVERIFY(fresh.limited.empty());
    for (const auto &word : kRegionWords)
        QCOMPARE(fresh.groups[word].size(), std::size_t(25));

    const std::unique_ptr<CoreSocket> core = startCore({}, kSmallJob);
    QVERIFY(core->connected());
    const Outcome cut = outcomeOf(*core, hostile);
    QCOMPARE(int(cut.limited.size()), 1);
    const Outcome after = outcomeOf(*core, ordinary);
    QCOMPARE(after.groups.dump(), fresh.groups.dump());
    QVERIFY(after.limited.empty());
    const Outcome again = outcomeOf(*core, hostile);
    QCOMPARE(again.groups.dump(), cut.groups.dump());
    QCOMPARE(again.limited.dump(), cut.limited.dump());
}

// Two profiles whose own proxies the old key of kept decisions could not tell apart (found
// against it here): the second one's group read the first one's decision past its end. Kept
// decisions are keyed by a digest of the names themselves now, and each profile gets its own
// groups, in either order.
void TestCoreJobs::aForgedDigestPairGivesEachListItsGroups()
{
    const auto pair = forgedPair();
    QVERIFY2(pair, "no pair of lists with one old digest found");
    const auto &[one, two] = *pair;
    QCOMPARE(oldDigestOf(one), oldDigestOf(two));
    const auto configOf = [](const std::vector<std::string> &names) {
        Json config = {{"proxies", Json::array()},
                       {"proxy-groups",
                        {{{"name", "Hong Kong"},
                          {"type", "select"},
                          {"include-all-proxies", true},
                          {"filter", "HK"}},
                         {{"name", "Listed"},
                          {"type", "select"},
                          {"proxies", Json::array()},
                          {"exclude-filter", "^HK 01$"}}}}};
        for (const auto &name : names) {
            config["proxies"].push_back(proxy(name));
            config["proxy-groups"][1]["proxies"].push_back(name);
        }
        return config;
    };
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    for (const auto *names : {&one, &two, &one, &two}) {
        const Outcome outcome = outcomeOf(*core, configOf(*names));
        QCOMPARE(outcome.groups["Hong Kong"], Json(*names));
        const Json listed = names->size() == 1 ? Json::array({"COMPATIBLE"}) : Json(*names);
        QCOMPARE(outcome.groups["Listed"], listed);
    }
}

// A setup that takes its time (uses of a costly filter, each reaching its ceiling) runs as a
// job: requests sent after it are answered first, from the configuration in force, and a
// choice made meanwhile stays once the new configuration is in.
void TestCoreJobs::requestsAreAnsweredWhileASetupRuns()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    const Json first = {
        {"proxies", {proxy("HK 01"), proxy("JP 01")}},
        {"proxy-groups",
         {{{"name", "Main"}, {"type", "select"}, {"proxies", {"HK 01", "JP 01"}}}}}};
    QCOMPARE(core->call("setupConfig", setupOf(first))["data"], Json(""));

    Json slow = first;
    slow["proxy-providers"] = {{"long", inlineProvider(Json::array())}};
    for (int i = 0; i < 400; ++i)
        slow["proxy-providers"]["long"]["payload"].push_back(proxy(scanningName(i)));
    for (int g = 0; g < 6; ++g)
        slow["proxy-groups"].push_back(scanningGroup("Slow " + std::to_string(g), g));
    const std::string setup = core->send("setupConfig", setupOf(slow));
    const std::string traffic = core->send("getTraffic");
    const std::string groups = core->send("getProxies");
    const std::string choice =
        core->send("changeProxy", Json({{"group-name", "Main"}, {"proxy-name", "JP 01"}}).dump());

    std::vector<std::string> order;
    Json inForce;
    while (order.size() < 4) {
        const Json line = core->nextLine(120000);
        QVERIFY(!line.is_null());
        if (line.value("method", "") == "message")
            continue;
        order.push_back(line["id"].get<std::string>());
        if (order.back() == groups)
            inForce = line["data"];
    }
    const std::vector<std::string> answered{traffic, groups, choice, setup};
    QVERIFY(order == answered);
    // The groups in force while the setup ran: the first configuration's.
    QVERIFY(inForce.contains("Main"));
    QVERIFY(!inForce.contains("Slow 0"));
    const nlohmann::json after = core->proxies();
    QVERIFY(after.contains("Slow 0"));
    QCOMPARE(after["Main"]["now"].get<std::string>(), std::string("JP 01"));
}

// A setup of megabytes is taken apart on the job thread, not where requests are answered: a
// small setup sent right after it still comes after it, and the configuration in force is the
// last one sent; a choice made meanwhile stays.
void TestCoreJobs::aLongSetupLineKeepsItsTurn()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    Json large = {{"proxies", Json::array()},
                  {"proxy-groups",
                   {{{"name", "Main"}, {"type", "select"}, {"proxies", {"l0", "l1", "l2"}}}}}};
    for (int i = 0; i < 2200; ++i)
        large["proxies"].push_back(proxy(i < 3 ? "l" + std::to_string(i) : longName(i)));
    const Json small = {
        {"proxies", {proxy("HK 01"), proxy("JP 01")}},
        {"proxy-groups",
         {{{"name", "Main"}, {"type", "select"}, {"proxies", {"HK 01", "JP 01"}}}}}};
    QVERIFY(setupOf(large).size() > 1'100'000);
    const std::vector<std::string> ids = core->sendTogether({{"setupConfig", setupOf(large)},
                                                             {"getTraffic", nullptr},
                                                             {"setupConfig", setupOf(small)}});
    std::vector<std::string> order;
    while (order.size() < ids.size()) {
        const Json line = core->nextLine(120000);
        QVERIFY(!line.is_null());
        if (line.value("method", "") != "message")
            order.push_back(line["id"].get<std::string>());
    }
    const std::vector<std::string> answered{ids[1], ids[0], ids[2]};
    QVERIFY(order == answered);
    const nlohmann::json proxies = core->proxies();
    QCOMPARE(proxies["Main"]["all"].size(), std::size_t(2));
    const QList<Json> setups = core->journal().of("setupConfig");
    QCOMPARE(int(setups.size()), 2);
    QCOMPARE(setups.back()["reply"], Json(""));
}

// Providers read from files: ten updates of one whose file stayed as it was match nothing
// again; "update all" reads every provider in one job; a provider whose file changed is
// selected from again, alone.
void TestCoreJobs::providerUpdatesMatchAgainOnlyWhatChanged()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    const auto writeProvider = [&core](const char *name, int count) {
        Json proxies = Json::array();
        for (int i = 0; i < count; ++i)
            proxies.push_back(proxy(longName(i)));
        QFile file(core->dir() + QStringLiteral("/%1.yaml").arg(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) &&
               file.write(QByteArray::fromStdString(Json({{"proxies", proxies}}).dump())) > 0;
    };
    Json config = {{"proxies", Json::array()},
                   {"proxy-providers", Json::object()},
                   {"proxy-groups", Json::array()}};
    for (const char *name : {"a", "b", "c"}) {
        QVERIFY(writeProvider(name, 100));
        config["proxy-providers"][name] = {{"type", "http"},
                                           {"url", "http://127.0.0.1:9/"},
                                           {"path", std::string(name) + ".yaml"},
                                           {"filter", kRegion + "|a!$(?#" + name + ")"}};
        config["proxy-groups"].push_back({{"name", std::string("G ") + name},
                                          {"type", "select"},
                                          {"use", {name}},
                                          {"exclude-filter", kRegion + "(?#" + name + ")"}});
    }
    QCOMPARE(core->call("setupConfig", setupOf(config), 120000)["data"], Json(""));
    QVERIFY(core->messagesOf("limit").empty());

    for (int i = 0; i < 10; ++i)
        QCOMPARE(core->call("updateExternalProvider", "a")["data"], Json(""));
    const QList<Json> updates = core->journal().of("updateExternalProvider");
    QCOMPARE(int(updates.size()), 10);
    const Json setupWork = core->journal().of("setupConfig").front()["job"]["work"];
    for (const Json &update : updates) {
        QCOMPARE(update["job"]["matches"], Json(0));
        QCOMPARE(update["job"]["compiled"], Json(0));
        // What it kept takes the work it once took: the same as the setup.
        QCOMPARE(update["job"]["work"], setupWork);
    }

    // "Update all" asks for every provider at once.
    QVERIFY(writeProvider("b", 50));
    const std::vector<std::string> ids = core->sendTogether({{"updateExternalProvider", "a"},
                                                             {"updateExternalProvider", "b"},
                                                             {"updateExternalProvider", "c"}});
    for (const auto &id : ids)
        QCOMPARE(core->answerTo(id, 120000)["data"], Json(""));
    const QList<Json> all = core->journal().of("updateExternalProvider").mid(10);
    QCOMPARE(int(all.size()), 3);
    for (const Json &update : all) {
        QCOMPARE(update["job"]["names"], Json({"a", "b", "c"}));
        QCOMPARE(update["job"]["providerSelections"], Json(1));
    }
}

// The members of automatic groups are tested after the setup is answered, however many
// there are, and every one of them is tested.
void TestCoreJobs::healthCheckFollowsTheAnswer()
{
    const std::unique_ptr<CoreSocket> core = startCore();
    QVERIFY(core->connected());
    Json config = {
        {"proxies", Json::array()},
        {"proxy-groups", {{{"name", "Auto"}, {"type", "url-test"}, {"proxies", Json::array()}}}}};
    for (int i = 0; i < 2000; ++i) {
        config["proxies"].push_back(proxy("m" + std::to_string(i), 1 + i % 7));
        config["proxy-groups"][0]["proxies"].push_back("m" + std::to_string(i));
    }
    QCOMPARE(core->call("setupConfig", setupOf(config))["data"], Json(""));
    QCOMPARE(int(core->messagesOf("delay").size()), 0);
    QVERIFY(core->call("getTraffic")["data"].is_string());
    const auto tested = [&core] {
        core->call("getIsInit"); // takes in what the core pushed meanwhile
        return int(core->messagesOf("delay").size());
    };
    QTRY_COMPARE_WITH_TIMEOUT(tested(), 2000, 60000);
}

QTEST_GUILESS_MAIN(TestCoreJobs)
#include "tst_core_jobs.moc"
