// Times the building of the group list from a core proxies map of 10,000 proxies in 200
// groups on a worker thread. The core link moves the decoded reply into the worker, so the
// map is handed over, not copied; the copy made here for each run is not timed.

#include "models/proxies_groups.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrent>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
Json makeProxies(int groupCount, int proxiesPerGroup)
{
    Json proxies = Json::object();
    Json globalAll = Json::array();
    std::vector<std::string> groupNames;
    for (int g = 0; g < groupCount; ++g) {
        const std::string group = "Group " + std::to_string(g);
        groupNames.push_back(group);
        globalAll.push_back(group);
        Json all = Json::array();
        for (int p = 0; p < proxiesPerGroup; ++p) {
            const std::string name = "Node " + std::to_string(g) + "-" + std::to_string(p);
            all.push_back(name);
            proxies[name] = Json{{"name", name},
                                 {"type", "Shadowsocks"},
                                 {"udp", true},
                                 {"history", Json::array()},
                                 {"alive", true}};
        }
        proxies[group] = Json{{"name", group},   {"type", g % 3 == 0 ? "URLTest" : "Selector"},
                              {"now", all[0]},   {"all", all},
                              {"hidden", false}, {"icon", ""}};
    }
    for (const auto &[name, entry] : proxies.items()) {
        if (!entry.contains("all"))
            globalAll.push_back(name);
    }
    proxies["GLOBAL"] =
        Json{{"name", "GLOBAL"}, {"type", "Selector"}, {"now", groupNames[0]}, {"all", globalAll}};
    return proxies;
}
} // namespace

// A benchmark that fails may end with its exception.
int main(int argc, char **argv) // NOLINT(bugprone-exception-escape)
{
    QCoreApplication app(argc, argv);
    const Json proxies = makeProxies(200, 50);
    constexpr int runs = 21;
    std::vector<double> millis;
    std::size_t groups = 0;
    for (int i = 0; i < runs; ++i) {
        Json reply = proxies;
        QElapsedTimer timer;
        timer.start();
        auto future = QtConcurrent::run(
            [map = std::move(reply)]() mutable { return groupsFromProxies(map); });
        groups = future.result().size();
        millis.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    std::printf("bench_groups: %zu groups from %zu entries, median %.2f ms (min %.2f, max %.2f, "
                "%d runs)\n",
                groups, proxies.size(), millis[runs / 2], millis.front(), millis.back(), runs);
    return 0;
}
