// Measures the stand-in core's jobs on the shapes of outside input that once held it for
// minutes, beside the large legitimate profiles it must read in full: for each shape the core's
// CPU time, its peak resident memory and what it still holds once the job is done (a fresh core
// each run), how long its answer took, and how long a request sent while the job ran
// (getTraffic, sent once the job's request is written) waited for its own answer. One line a
// shape, medians of the runs:
//   bench_core_jobs [--runs N] [--cpu C] [SHAPE...]   (3 runs, the core pinned to CPU 6)
// The busy shapes run the core beside two busy processes pinned to its CPU. The shapes named
// scale-<path>-<N> measure one path at N, 2N and 4N (`scale` names them all).

#include "loopback_listeners.h"
#include "support/busy_processes.h"
#include "support/core_socket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

struct Figures {
    double cpuMs = 0;
    double peakMb = 0;
    double heldMb = 0;    // resident once the shape's work is done
    double answerMs = 0;  // the shape's own answer (its last, for updates)
    double requestMs = 0; // a getTraffic sent while the job ran
    std::string outcome;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The CPU time a process has used, in milliseconds (all its threads).
double cpuMsOf(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char c : line.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    if (fields.size() < 13)
        return 0;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A figure of /proc/<pid>/status ("VmHWM:", "VmRSS:"), in MB.
double statusMbOf(qint64 pid, const char *key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::strlen(key))) / 1024.0;
    }
    return 0;
}

Json proxy(const std::string &name, int port = 9)
{
    return {{"name", name}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", port}};
}

std::string setupOf(const Json &config)
{
    return Json({{"config", config}, {"selected-map", Json::object()}, {"test-url", ""}}).dump();
}

// The same for a configuration already written as text: large lists are written directly, as
// a tree keeps its keys in order by reading every key before each new one.
std::string setupOfText(const std::string &config)
{
    return R"({"config":)" + config + R"(,"selected-map":{},"test-url":""})";
}

std::string quoted(const std::string &text)
{
    return Json(text).dump();
}

std::string longName(int i)
{
    const std::string number = std::to_string(i);
    return number + std::string(512 - number.size(), 'a');
}

// A long name that no region filter turns away unread (it holds every region's word) and that
// none of them takes (it ends in a word they exclude): each costs a filter all its length.
std::string wordyName(int i)
{
    std::string name =
        "香港台湾日本新加坡美国韩国英国德国法国荷兰加拿大澳大利亚" + std::to_string(i);
    return name + std::string(506 - name.size(), 'a') + "剩余";
}

const std::vector<std::string> &regionWords()
{
    static const std::vector<std::string> words{
        "香港",   "台湾", "日本",   "新加坡",   "美国",   "韩国", "英国",   "德国",
        "法国",   "荷兰", "加拿大", "澳大利亚", "俄罗斯", "印度", "土耳其", "巴西",
        "阿根廷", "泰国", "越南",   "马来西亚", "菲律宾", "印尼", "意大利", "西班牙",
        "瑞士",   "瑞典", "波兰",   "乌克兰",   "以色列", "南非"};
    return words;
}

// `count` proxies named as providers name them, region by region over the first `regions`
// regions: "香港 HK 00012 | IPLC 1.0x".
Json regionProxies(int count, std::size_t regions = 30)
{
    static const std::vector<std::string> codes{
        "HK", "TW", "JP", "SG", "US", "KR", "UK", "DE", "FR", "NL", "CA", "AU", "RU", "IN", "TR",
        "BR", "AR", "TH", "VN", "MY", "PH", "ID", "IT", "ES", "CH", "SE", "PL", "UA", "IL", "ZA"};
    Json proxies = Json::array();
    const auto &words = regionWords();
    for (int i = 0; i < count; ++i) {
        const std::size_t region = std::size_t(i) % regions;
        std::string number = std::to_string(i);
        number.insert(0, 5 - std::min<std::size_t>(5, number.size()), '0');
        proxies.push_back(
            proxy(words[region] + " " + codes[region] + " " + number + " | IPLC 1.0x"));
    }
    return proxies;
}

// A region group as templates write it, over every proxy of the profile or the providers.
Json regionGroup(const std::string &word, const Json &use = nullptr)
{
    Json group = {{"name", word},
                  {"type", "select"},
                  {"filter", "(?i)^(?=.*(?:" + word + "))((?!(?:剩余|到期|官网|流量|过期)).)*$"}};
    if (use.is_null())
        group["include-all-proxies"] = true;
    else
        group["use"] = use;
    return group;
}

// Renames that each go past the engine's steps on a name of many "a" and one "!".
Json runawayRename(int tag)
{
    return {{"pattern", "^(a|aa)+$(?#" + std::to_string(tag) + ")"}, {"target", "x"}};
}
const std::string kRunawayName = std::string(40, 'a') + "!";

// 100,000 proxies in ten region groups: what each round of the old load built again.
Json largeProfile()
{
    Json config = {{"proxies", regionProxies(100000)}, {"proxy-groups", Json::array()}};
    for (int i = 0; i < 10; ++i)
        config["proxy-groups"].push_back(regionGroup(regionWords()[std::size_t(i)]));
    return config;
}

// What a shape tells the run: `during` right after it sent the request the job answers (a
// request is timed meanwhile), `settled` once the core has done the shape's work (its CPU time
// and memory are taken there, before the reading of the outcome asks the core for more), and
// how long the job's answer took.
struct Hooks {
    std::function<void()> during;
    std::function<void()> settled;
    double answerMs = 0;
};

struct Shape {
    std::string name;
    bool busy;
    // Runs the shape against a started core; gives its outcome.
    std::function<std::string(CoreSocket &, Hooks &)> run;
};

// The groups of the core's answer: how many members all of them hold, and how many of those
// `names` hold only COMPATIBLE.
std::string groupsOutcome(CoreSocket &core, const std::vector<std::string> &names = {})
{
    const nlohmann::json proxies = core.proxies(600000);
    std::size_t members = 0;
    for (const auto &[name, entry] : proxies.items()) {
        if (entry.contains("all") && name != "GLOBAL")
            members += entry["all"].size();
    }
    std::size_t empty = 0;
    for (const auto &name : names) {
        if (proxies.contains(name) && proxies[name]["all"] == nlohmann::json::array({"COMPATIBLE"}))
            ++empty;
    }
    std::string out = std::to_string(members) + " members in groups";
    if (!names.empty())
        out +=
            ", " + std::to_string(empty) + " of " + std::to_string(names.size()) + " groups empty";
    return out + ", " + std::to_string(core.messagesOf("limit").size()) + " limit notices";
}

// Sets up the setup parameters `params` (a JSON text); `ends` when the setup's answer ends the
// shape's work. Gives the setup's error, empty when taken.
std::string timedSetupText(CoreSocket &core, const std::string &params, Hooks &hooks,
                           bool ends = true)
{
    QElapsedTimer clock;
    clock.start();
    const std::string id = core.send("setupConfig", params);
    core.finishWriting();
    if (ends)
        hooks.during();
    const Json reply = core.answerTo(id, 600000);
    hooks.answerMs = double(clock.nsecsElapsed()) / 1e6;
    if (ends)
        hooks.settled();
    if (reply.is_null())
        return "no answer";
    const std::string error = reply["data"].get<std::string>();
    return error.empty() ? std::string() : "refused: " + error.substr(0, 90);
}

std::string timedSetup(CoreSocket &core, const Json &config, Hooks &hooks,
                       const std::vector<std::string> &names = {}, bool ends = true)
{
    const std::string error = timedSetupText(core, setupOf(config), hooks, ends);
    return error.empty() ? "accepted, " + groupsOutcome(core, names) : error;
}

// A profile brought in as the application brings a subscription in: checked, read back from
// its file, then set up with what the core read.
std::string broughtIn(CoreSocket &core, std::string text, Hooks &hooks)
{
    const std::string checked = core.call("validateConfig", text, 600000)["data"];
    const QString path = core.dir() + QStringLiteral("/profile.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(text));
    file.close();
    text = std::string();
    const Json read = core.call("getConfig", path.toStdString(), 600000);
    if (!checked.empty() || read["code"] != 0)
        return "refused: " + checked;
    return timedSetup(core, read["data"], hooks);
}

// `count` proxies in 30 region groups as templates write them (or in `regions` of them).
std::string regionsSetup(CoreSocket &core, Hooks &hooks, int count, std::size_t regions = 30)
{
    Json config = {{"proxies", regionProxies(count, regions)}, {"proxy-groups", Json::array()}};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < regions; ++i) {
        config["proxy-groups"].push_back(regionGroup(regionWords()[i]));
        names.push_back(regionWords()[i]);
    }
    return timedSetup(core, config, hooks, names);
}

// A provider of 100,000 ordinary proxies over 12 regions with 12 region groups, beside a
// second provider `other` that its groups use too (or that groups of their own use).
Json twelveRegions(const Json &other = nullptr, bool regionsUseOther = true)
{
    Json config = {{"proxies", Json::array()},
                   {"proxy-providers",
                    {{"ordinary", {{"type", "inline"}, {"payload", regionProxies(100000, 12)}}}}},
                   {"proxy-groups", Json::array()}};
    Json use = {"ordinary"};
    if (!other.is_null()) {
        config["proxy-providers"]["other"] = {{"type", "inline"}, {"payload", other}};
        if (regionsUseOther)
            use.push_back("other");
    }
    for (std::size_t i = 0; i < 12; ++i)
        config["proxy-groups"].push_back(regionGroup(regionWords()[i], use));
    return config;
}

std::vector<std::string> twelveNames()
{
    return {regionWords().begin(), regionWords().begin() + 12};
}

Json longNames(int count, bool wordy = false)
{
    Json names = Json::array();
    for (int i = 0; i < count; ++i)
        names.push_back(proxy(wordy ? wordyName(i) : longName(i)));
    return names;
}

// One group whose filter has `parts` short parts, over `names` proxies of the profile.
std::string partsSetup(CoreSocket &core, Hooks &hooks, int parts, int names)
{
    Json config = {{"proxies", Json::array()}, {"proxy-groups", Json::array()}};
    for (int i = 0; i < names; ++i)
        config["proxies"].push_back(proxy("n" + std::to_string(100000 + i)));
    std::string filter;
    for (int i = 0; i < parts; ++i)
        filter += (i ? "`^p" : "^p") + std::to_string(100000 + i);
    config["proxy-groups"].push_back(
        {{"name", "Parts"}, {"type", "select"}, {"include-all-proxies", true}, {"filter", filter}});
    return timedSetup(core, config, hooks);
}

// `count` providers of one proxy each and a group of them all; with `more`, the wait of the
// provider list and one provider update after the setup.
std::string providersSetup(CoreSocket &core, Hooks &hooks, int count, bool more)
{
    std::string providers;
    for (int i = 0; i < count; ++i) {
        const std::string name = "p" + std::to_string(100000 + i);
        providers += (i ? "," : "") + quoted(name) + R"(:{"type":"inline","payload":[{"name":)" +
                     quoted("proxy " + name) + R"(,"type":"ss","server":"127.0.0.1","port":9}]})";
    }
    const std::string config =
        R"({"proxies":[],"proxy-providers":{)" + providers +
        R"(},"proxy-groups":[{"name":"All","type":"select","include-all-providers":true},)"
        R"({"name":"Some","type":"url-test","use":["p100000","p100001"]}]})";
    const std::string error = timedSetupText(core, setupOfText(config), hooks, true);
    if (!error.empty() || !more)
        return error.empty() ? "accepted, " + groupsOutcome(core) : error;
    QElapsedTimer clock;
    clock.start();
    const Json list = core.call("getExternalProviders", nullptr, 600000);
    const double listMs = double(clock.nsecsElapsed()) / 1e6;
    const double before = cpuMsOf(core.pid());
    clock.restart();
    core.call("updateExternalProvider", "p100000", 600000);
    const double updateMs = double(clock.nsecsElapsed()) / 1e6;
    const std::size_t listed = nlohmann::json::parse(list["data"].get<std::string>()).size();
    return "accepted, " + std::to_string(listed) + " providers listed in " +
           std::to_string(int(listMs)) + " ms, one update " + std::to_string(int(updateMs)) +
           " ms (" + std::to_string(int(cpuMsOf(core.pid()) - before)) + " ms of core CPU)";
}

// A url-test group (and a fallback one) of `count` members whose servers answer, tested after
// the setup; with `update`, then a provider update, which keeps the delays tested.
std::string healthSetup(CoreSocket &core, Hooks &hooks, int count, bool update)
{
    Listeners listeners(16);
    const std::vector<quint16> ports = listeners.startAll();
    if (ports.size() != 16)
        return "no loopback servers";
    Json config = {
        {"proxies", Json::array()},
        {"proxy-providers", {{"extra", {{"type", "inline"}, {"payload", {proxy("extra 1")}}}}}},
        {"proxy-groups",
         {{{"name", "Auto"}, {"type", "url-test"}, {"proxies", Json::array()}},
          {{"name", "Spare"}, {"type", "fallback"}, {"proxies", Json::array()}},
          {{"name", "Extra"}, {"type", "select"}, {"use", {"extra"}}}}}};
    for (int i = 0; i < count; ++i) {
        const std::string name = "m" + std::to_string(i);
        config["proxies"].push_back(proxy(name, ports[std::size_t(i) % ports.size()]));
        config["proxy-groups"][0]["proxies"].push_back(name);
        config["proxy-groups"][1]["proxies"].push_back(name);
    }
    std::string error = timedSetupText(core, setupOf(config), hooks, false);
    if (!error.empty())
        return error;
    // The check runs once the setup is answered: the figures are its.
    const double before = cpuMsOf(core.pid());
    QElapsedTimer clock;
    clock.start();
    hooks.during();
    while (core.messagesOf("delay").size() < qsizetype(count) &&
           !core.call("getIsInit").is_null()) {
    }
    const double checkMs = double(clock.nsecsElapsed()) / 1e6;
    const double checkCpu = cpuMsOf(core.pid()) - before;
    std::string out = std::to_string(core.messagesOf("delay").size()) + " members tested in " +
                      std::to_string(int(checkMs)) + " ms (" + std::to_string(int(checkCpu)) +
                      " ms of core CPU)";
    if (update) {
        clock.restart();
        const std::string id = core.send("updateExternalProvider", "extra");
        QElapsedTimer request;
        request.start();
        core.call("getTraffic", nullptr, 600000);
        const double requestMs = double(request.nsecsElapsed()) / 1e6;
        core.answerTo(id, 600000);
        out += "; the next provider update " +
               std::to_string(int(double(clock.nsecsElapsed()) / 1e6)) +
               " ms, a request meanwhile " + std::to_string(requestMs) + " ms";
    }
    hooks.settled();
    return out;
}

// `count` groups each listing all the groups before it.
std::string nestedGroupsSetup(CoreSocket &core, Hooks &hooks, int count)
{
    std::string groups;
    std::string before;
    for (int i = 0; i < count; ++i) {
        const std::string name = "g" + std::to_string(i);
        groups += (i ? "," : "") + std::string(R"({"name":)") + quoted(name) +
                  R"(,"type":"select","proxies":[)" + (before.empty() ? "\"DIRECT\"" : before) +
                  "]}";
        before += (before.empty() ? "" : ",") + quoted(name);
    }
    const std::string config = R"({"proxies":[],"proxy-groups":[)" + groups + "]}";
    std::string error = timedSetupText(core, setupOfText(config), hooks);
    if (!error.empty())
        return error;
    QElapsedTimer clock;
    clock.start();
    const std::string out = groupsOutcome(core);
    return "accepted, " + out + ", getProxies " +
           std::to_string(int(double(clock.nsecsElapsed()) / 1e6)) + " ms";
}

const std::vector<Shape> &shapes()
{
    static std::vector<Shape> all{
        {"chain-300", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = largeProfile();
             Json renames = Json::array();
             for (int i = 0; i < 300; ++i)
                 renames.push_back(runawayRename(i));
             config["proxy-providers"] = {{"chain",
                                           {{"type", "inline"},
                                            {"payload", {proxy(kRunawayName)}},
                                            {"override", {{"proxy-name", renames}}}}}};
             config["proxy-groups"].push_back(
                 {{"name", "Chain"}, {"type", "select"}, {"use", {"chain"}}});
             return timedSetup(core, config, hooks);
         }},
        {"chain-2000-providers", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = largeProfile();
             config["proxy-providers"] = Json::object();
             auto &entries = static_cast<Json::object_t::Container &>(
                 config["proxy-providers"].get_ref<Json::object_t &>());
             for (int i = 0; i < 2000; ++i)
                 entries.emplace_back("p" + std::to_string(10000 + i),
                                      Json{{"type", "inline"},
                                           {"payload", {proxy(kRunawayName + std::to_string(i))}},
                                           {"override", {{"proxy-name", {runawayRename(i)}}}}});
             config["proxy-groups"].push_back(
                 {{"name", "Chain"}, {"type", "select"}, {"include-all-providers", true}});
             return timedSetup(core, config, hooks);
         }},
        {"group-name-1mb", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = largeProfile();
             config["proxy-groups"].push_back({{"name", std::string(1 << 20, 'g')},
                                               {"type", "select"},
                                               {"include-all-proxies", true},
                                               {"exclude-filter", "(?i)剩余|到期"}});
             return timedSetup(core, config, hooks);
         }},
        {"long-provider-names", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = {{"proxies", Json::array()},
                            {"proxy-providers",
                             {{"ordinary", {{"type", "inline"}, {"payload", regionProxies(1000)}}},
                              {"long", {{"type", "inline"}, {"payload", longNames(1000)}}}}},
                            {"proxy-groups", Json::array()}};
             for (const auto &word : regionWords())
                 config["proxy-groups"].push_back(
                     {{"name", word},
                      {"type", "url-test"},
                      {"use", {"ordinary", "long"}},
                      {"filter",
                       "(?i)(?=.*(" + word + "|HK|Hong Kong))^((?!(TW|JP|SG|US|KR)).)*$"}});
             return timedSetup(core, config, hooks);
         }},
        {"ten-updates", false,
         [](CoreSocket &core, Hooks &hooks) {
             QFile file(core.dir() + QStringLiteral("/slow.yaml"));
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray::fromStdString(Json({{"proxies", longNames(1000)}}).dump()));
             file.close();
             Json config = {
                 {"proxies", Json::array()},
                 {"proxy-providers",
                  {{"slow",
                    {{"type", "http"},
                     {"url", "http://127.0.0.1:9/"},
                     {"path", "slow.yaml"},
                     {"filter", "(?i)(?=.*(香港|HK|Hong Kong))^((?!(TW|JP)).)*$|a$"}}}}},
                 {"proxy-groups", {{{"name", "Slow"}, {"type", "select"}, {"use", {"slow"}}}}}};
             core.call("setupConfig", setupOf(config), 600000);
             const double before = cpuMsOf(core.pid());
             QElapsedTimer clock;
             clock.start();
             for (int i = 0; i < 10; ++i) {
                 const std::string id = core.send("updateExternalProvider", "slow");
                 if (i == 0)
                     hooks.during();
                 core.answerTo(id, 600000);
             }
             hooks.answerMs = double(clock.nsecsElapsed()) / 1e6;
             hooks.settled();
             return "ten updates: " + std::to_string(int(cpuMsOf(core.pid()) - before)) +
                    " ms of core CPU after the setup";
         }},
        {"profile-200k", false,
         [](CoreSocket &core, Hooks &hooks) {
             // A subscription of 200,000 proxies as providers write them (21 MB of YAML).
             std::string text = "mixed-port: 7890\nmode: rule\nproxies:\n";
             std::string names;
             for (int i = 0; i < 200000; ++i) {
                 const std::string name = "HK " + std::to_string(i);
                 text += "  - {name: '" + name +
                         "', type: ss, server: 127.0.0.1, port: 443, cipher: aes-128-gcm, "
                         "password: demo, udp: true}\n";
                 names += ", '" + name + "'";
             }
             text += "proxy-groups:\n  - {name: Proxy, type: select, proxies: [Auto" + names +
                     "]}\n  - {name: Auto, type: url-test, proxies: [" + names.substr(2) +
                     "]}\nrules:\n  - MATCH,Proxy\n";
             return broughtIn(core, std::move(text), hooks);
         }},
        {"tiny-objects-2.7m", false,
         [](CoreSocket &core, Hooks &hooks) {
             std::string text =
                 R"({"proxies":[{"name":"HK 01","type":"ss","server":"127.0.0.1","port":9}],"x-tiny":[)";
             for (int i = 0; i < 2700000; ++i)
                 text += i ? ",{}" : "{}";
             text += "]}";
             return broughtIn(core, std::move(text), hooks);
         }},
        {"regions-100k-x30", false,
         [](CoreSocket &core, Hooks &hooks) { return regionsSetup(core, hooks, 100000); }},
        {"regions-100k-x30-busy", true,
         [](CoreSocket &core, Hooks &hooks) { return regionsSetup(core, hooks, 100000); }},
        {"url-test-20k", false,
         [](CoreSocket &core, Hooks &hooks) { return healthSetup(core, hooks, 20000, false); }},
        // The shapes of the issue of counted work.
        {"provider-100k-x12", false,
         [](CoreSocket &core, Hooks &hooks) {
             return timedSetup(core, twelveRegions(), hooks, twelveNames());
         }},
        {"provider-100k-x12-busy", true,
         [](CoreSocket &core, Hooks &hooks) {
             return timedSetup(core, twelveRegions(), hooks, twelveNames());
         }},
        {"regions-200k-x30", false,
         [](CoreSocket &core, Hooks &hooks) { return regionsSetup(core, hooks, 200000); }},
        {"regions-200k-x30-busy", true,
         [](CoreSocket &core, Hooks &hooks) { return regionsSetup(core, hooks, 200000); }},
        {"cheap-filters-1000", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json other = Json::array();
             for (int i = 0; i < 1000; ++i) {
                 std::string tag = std::to_string(i);
                 tag.insert(0, 5 - tag.size(), '0');
                 other.push_back(proxy("q" + tag + std::string(506, 'a')));
             }
             Json config = twelveRegions(other);
             for (int i = 0; i < 1000; ++i) {
                 std::string tag = std::to_string(i);
                 tag.insert(0, 5 - tag.size(), '0');
                 config["proxy-groups"].push_back({{"name", "q" + tag},
                                                   {"type", "select"},
                                                   {"use", {"other"}},
                                                   {"filter", "^q" + tag}});
             }
             return timedSetup(core, config, hooks, twelveNames());
         }},
        {"long-names-20k", false,
         [](CoreSocket &core, Hooks &hooks) {
             return timedSetup(core, twelveRegions(longNames(20000, true)), hooks, twelveNames());
         }},
        {"long-names-100k", false,
         [](CoreSocket &core, Hooks &hooks) {
             return timedSetup(core, twelveRegions(longNames(100000, true)), hooks, twelveNames());
         }},
        // The same profile with the long names read but matched by no group: what reading,
        // holding and answering 51 MB of names costs.
        {"long-names-100k-unmatched", false,
         [](CoreSocket &core, Hooks &hooks) {
             return timedSetup(core, twelveRegions(longNames(100000, true), false), hooks,
                               twelveNames());
         }},
        {"parts-20k", false,
         [](CoreSocket &core, Hooks &hooks) { return partsSetup(core, hooks, 20000, 100); }},
        {"parts-8000-over-100k", false,
         [](CoreSocket &core, Hooks &hooks) { return partsSetup(core, hooks, 8000, 100000); }},
        {"providers-100k", false,
         [](CoreSocket &core, Hooks &hooks) { return providersSetup(core, hooks, 100000, true); }},
        {"health-20k", false,
         [](CoreSocket &core, Hooks &hooks) { return healthSetup(core, hooks, 20000, true); }},
        {"groups-3000", false,
         [](CoreSocket &core, Hooks &hooks) { return nestedGroupsSetup(core, hooks, 3000); }},
        {"ring-20000", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = {{"proxies", {proxy("HK 01")}}, {"proxy-groups", Json::array()}};
             for (int i = 0; i < 20000; ++i)
                 config["proxy-groups"].push_back(
                     {{"name", "g" + std::to_string(i)},
                      {"type", "select"},
                      {"proxies", {"g" + std::to_string((i + 1) % 20000)}}});
             const std::string error = timedSetupText(core, setupOf(config), hooks);
             return "a refusal of " + std::to_string(error.size()) + " bytes: " + error;
         }},
        {"setup-line-20mb", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = {{"proxies", Json::array()}, {"proxy-groups", Json::array()}};
             for (int i = 0; i < 200000; ++i)
                 config["proxies"].push_back(
                     proxy("HK " + std::to_string(i) + " | " + std::string(60, 'x')));
             const std::string params = setupOf(config);
             const std::string error = timedSetupText(core, params, hooks);
             return std::to_string(params.size() >> 20) + " MB line, " +
                    (error.empty() ? "accepted" : error);
         }},
    };
    // The scaling shapes: each path at N, 2N and 4N.
    if (all.size() < 40) {
        for (const int n : {25000, 50000, 100000})
            all.push_back({"scale-providers-" + std::to_string(n), false,
                           [n](CoreSocket &core, Hooks &hooks) {
                               return providersSetup(core, hooks, n, false);
                           }});
        for (const int n : {5000, 10000, 20000})
            all.push_back(
                {"scale-health-" + std::to_string(n), false, [n](CoreSocket &core, Hooks &hooks) {
                     return healthSetup(core, hooks, n, true);
                 }});
        for (const int n : {750, 1500, 3000})
            all.push_back(
                {"scale-groups-" + std::to_string(n), false, [n](CoreSocket &core, Hooks &hooks) {
                     return nestedGroupsSetup(core, hooks, n);
                 }});
        for (const int n : {5000, 10000, 20000})
            all.push_back(
                {"scale-parts-" + std::to_string(n), false,
                 [n](CoreSocket &core, Hooks &hooks) { return partsSetup(core, hooks, n, 100); }});
        for (const int n : {50000, 100000, 200000})
            all.push_back(
                {"scale-regions-" + std::to_string(n), false,
                 [n](CoreSocket &core, Hooks &hooks) { return regionsSetup(core, hooks, n); }});
    }
    return all;
}

Figures runOnce(const Shape &shape, int cpu)
{
    QTemporaryDir dir;
    std::unique_ptr<BusyProcesses> competitors;
    if (shape.busy)
        competitors = std::make_unique<BusyProcesses>(cpu, 2);
    Figures figures;
    {
        CoreSocket core(dir.path(), BusyProcesses::pinnedTo(cpu), false);
        if (!core.connected()) {
            figures.outcome = "the core did not start";
            return figures;
        }
        core.call("initClash",
                  Json({{"home-dir", dir.path().toStdString()}, {"version", 14}}).dump());
        const double before = cpuMsOf(core.pid());
        Hooks hooks;
        hooks.during = [&core, &figures] {
            QElapsedTimer clock;
            clock.start();
            core.call("getTraffic", nullptr, 600000);
            figures.requestMs = double(clock.nsecsElapsed()) / 1e6;
        };
        hooks.settled = [&core, &figures, before] {
            figures.cpuMs = cpuMsOf(core.pid()) - before;
            figures.peakMb = statusMbOf(core.pid(), "VmHWM:");
            figures.heldMb = statusMbOf(core.pid(), "VmRSS:");
        };
        figures.outcome = shape.run(core, hooks);
        figures.answerMs = hooks.answerMs;
    }
    return figures;
}

} // namespace

// A benchmark that fails may end with its exception.
int main(int argc, char **argv) // NOLINT(bugprone-exception-escape)
{
    QCoreApplication app(argc, argv);
    qputenv("TAVRIX_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    int runs = 3;
    int cpu = 6;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--cpu") == 0 && i + 1 < argc)
            cpu = std::atoi(argv[++i]);
        else
            names.emplace_back(argv[i]);
    }
    const auto chosen = [&names](const std::string &name) {
        return names.empty() || std::ranges::find(names, name) != names.end() ||
               (name.rfind("scale-", 0) == 0 && std::ranges::find(names, "scale") != names.end());
    };
    for (const Shape &shape : shapes()) {
        if (!chosen(shape.name))
            continue;
        std::vector<double> cpuMs;
        std::vector<double> peakMb;
        std::vector<double> heldMb;
        std::vector<double> answerMs;
        std::vector<double> requestMs;
        std::string outcome;
        for (int run = 0; run < runs; ++run) {
            const Figures figures = runOnce(shape, cpu);
            cpuMs.push_back(figures.cpuMs);
            peakMb.push_back(figures.peakMb);
            heldMb.push_back(figures.heldMb);
            answerMs.push_back(figures.answerMs);
            requestMs.push_back(figures.requestMs);
            outcome = figures.outcome;
            if (runs > 1)
                std::fprintf(stderr, "  %s run %d: %s\n", shape.name.c_str(), run + 1,
                             figures.outcome.c_str());
        }
        std::printf("%-24s core cpu %8.0f ms  peak %6.0f MB  held %6.0f MB  answer %8.0f ms  "
                    "request during it %7.1f ms  %s\n",
                    shape.name.c_str(), median(cpuMs), median(peakMb), median(heldMb),
                    median(answerMs), median(requestMs), outcome.c_str());
        std::fflush(stdout);
    }
    return 0;
}
