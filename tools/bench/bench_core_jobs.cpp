// Measures the stand-in core's jobs on the shapes of outside input that once held it for
// minutes, beside the large legitimate profiles it must read in full: for each shape the core's
// CPU time and peak resident memory (a fresh core each run), how long its answer took, and how
// long a request sent while the job ran (getTraffic) waited for its own answer. One line a
// shape, medians of the runs:
//   bench_core_jobs [--runs N] [--cpu C] [SHAPE...]   (3 runs, the core pinned to CPU 6)
// The busy shapes run the core beside two busy processes pinned to its CPU.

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

double peakMbOf(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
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

std::string longName(int i)
{
    const std::string number = std::to_string(i);
    return number + std::string(512 - number.size(), 'a');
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

// `count` proxies named as providers name them, region by region.
Json regionProxies(int count)
{
    Json proxies = Json::array();
    const auto &words = regionWords();
    for (int i = 0; i < count; ++i)
        proxies.push_back(proxy(words[std::size_t(i) % words.size()] + " " + std::to_string(i) +
                                " | IPLC 专线 | 倍率 1.0"));
    return proxies;
}

// A region group as templates write it, over every proxy of the profile.
Json regionGroup(const std::string &word)
{
    return {{"name", word},
            {"type", "select"},
            {"include-all-proxies", true},
            {"filter", "(?i)^(?=.*(?:" + word + "))((?!(?:剩余|到期|官网|流量|过期)).)*$"}};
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
// is taken there, before the reading of the outcome asks the core for more), and how long the
// job's answer took.
struct Hooks {
    std::function<void()> during;
    std::function<void()> settled;
    double answerMs = 0;
};

struct Shape {
    const char *name;
    bool busy;
    // Runs the shape against a started core; gives its outcome.
    std::function<std::string(CoreSocket &, Hooks &)> run;
};

// Sets `config` up; `ends` when the setup's answer ends the shape's work.
std::string timedSetup(CoreSocket &core, const Json &config, Hooks &hooks, bool ends = true)
{
    QElapsedTimer clock;
    clock.start();
    const std::string id = core.send("setupConfig", setupOf(config));
    core.finishWriting();
    if (ends)
        hooks.during();
    const Json reply = core.answerTo(id, 600000);
    hooks.answerMs = double(clock.nsecsElapsed()) / 1e6;
    if (ends)
        hooks.settled();
    const nlohmann::json proxies = core.proxies(600000);
    std::size_t members = 0;
    for (const auto &[name, entry] : proxies.items()) {
        if (entry.contains("all") && name != "GLOBAL")
            members += entry["all"].size();
    }
    const std::string error = reply.is_null() ? "no answer" : reply["data"].get<std::string>();
    return (error.empty() ? "accepted" : "refused: " + error.substr(0, 60)) + ", " +
           std::to_string(members) + " members in groups, " +
           std::to_string(core.messagesOf("limit").size()) + " limit notices";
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

// 100,000 proxies in 30 region groups as templates write them.
std::string regionsSetup(CoreSocket &core, Hooks &hooks)
{
    Json config = {{"proxies", regionProxies(100000)}, {"proxy-groups", Json::array()}};
    for (const auto &word : regionWords())
        config["proxy-groups"].push_back(regionGroup(word));
    return timedSetup(core, config, hooks);
}

const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> all{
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
             for (int i = 0; i < 2000; ++i)
                 config["proxy-providers"]["p" + std::to_string(10000 + i)] = {
                     {"type", "inline"},
                     {"payload", {proxy(kRunawayName + std::to_string(i))}},
                     {"override", {{"proxy-name", {runawayRename(i)}}}}};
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
                              {"long", {{"type", "inline"}, {"payload", Json::array()}}}}},
                            {"proxy-groups", Json::array()}};
             for (int i = 0; i < 1000; ++i)
                 config["proxy-providers"]["long"]["payload"].push_back(proxy(longName(i)));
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
             Json proxies = Json::array();
             for (int i = 0; i < 1000; ++i)
                 proxies.push_back(proxy(longName(i)));
             QFile file(core.dir() + QStringLiteral("/slow.yaml"));
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray::fromStdString(Json({{"proxies", proxies}}).dump()));
             file.close();
             Json config = {
                 {"proxies", Json::array()},
                 {"proxy-providers",
                  {{"slow",
                    {{"type", "http"},
                     {"url", "http://127.0.0.1:9/"},
                     {"path", "slow.yaml"},
                     {"filter", "(?i)(?=.*(香港|HK|Hong Kong))^((?!(TW|JP)).)*$"}}}}},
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
        {"regions-100k-x30", false, regionsSetup},
        {"regions-100k-x30-busy", true, regionsSetup},
        {"url-test-20k", false,
         [](CoreSocket &core, Hooks &hooks) {
             Json config = {
                 {"proxies", Json::array()},
                 {"proxy-groups",
                  {{{"name", "Auto"}, {"type", "url-test"}, {"proxies", Json::array()}}}}};
             for (int i = 0; i < 20000; ++i) {
                 config["proxies"].push_back(proxy("m" + std::to_string(i), 1 + i % 7));
                 config["proxy-groups"][0]["proxies"].push_back("m" + std::to_string(i));
             }
             const std::string outcome = timedSetup(core, config, hooks, false);
             // A request while the members are tested.
             hooks.during();
             while (core.messagesOf("delay").size() < 20000 && !core.call("getIsInit").is_null()) {
             }
             hooks.settled();
             return outcome + ", " + std::to_string(core.messagesOf("delay").size()) +
                    " members tested";
         }},
    };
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
            figures.peakMb = peakMbOf(core.pid());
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
    for (const Shape &shape : shapes()) {
        if (!names.empty() && std::find(names.begin(), names.end(), shape.name) == names.end())
            continue;
        std::vector<double> cpuMs;
        std::vector<double> peakMb;
        std::vector<double> answerMs;
        std::vector<double> requestMs;
        std::string outcome;
        for (int run = 0; run < runs; ++run) {
            const Figures figures = runOnce(shape, cpu);
            cpuMs.push_back(figures.cpuMs);
            peakMb.push_back(figures.peakMb);
            answerMs.push_back(figures.answerMs);
            requestMs.push_back(figures.requestMs);
            outcome = figures.outcome;
        }
        std::printf("%-22s core cpu %8.0f ms  peak %6.0f MB  answer %8.0f ms  request during it "
                    "%6.1f ms  %s\n",
                    shape.name, median(cpuMs), median(peakMb), median(answerMs), median(requestMs),
                    outcome.c_str());
        std::fflush(stdout);
    }
    return 0;
}
