// Measures building the core's configuration from a large profile: 10,000 proxies in four
// groups and 300 rules, with a node filter and every override switch on; once without a user
// script, once with a 50-line script and once with a script whose result holds a list of
// 500,000 rules. Prints the wall-clock medians and the CPU time of the calling thread (the
// application's interface thread) among them.

#include "bench_task.h"
#include "core_config/core_config_builder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <optional>
#include <vector>

namespace {

Json sampleProfile()
{
    const char *regions[] = {"HK", "JP", "SG", "US", "DE"};
    Json proxies = Json::array();
    Json names = Json::array();
    for (int i = 0; i < 10000; ++i) {
        const std::string name =
            std::string(regions[i % 5]) + "-" + std::to_string(i) + (i % 97 ? "" : " Expired");
        proxies.push_back({{"name", name},
                           {"type", "ss"},
                           {"server", "node" + std::to_string(i) + ".example.test"},
                           {"port", 10000 + i},
                           {"cipher", "aes-128-gcm"},
                           {"password", "secret" + std::to_string(i)},
                           {"udp", true}});
        names.push_back(name);
    }
    Json groups = Json::array();
    groups.push_back({{"name", "Proxy"}, {"type", "select"}, {"proxies", names}});
    groups.push_back({{"name", "Auto"}, {"type", "url-test"}, {"proxies", names}});
    groups.push_back({{"name", "Fallback"}, {"type", "fallback"}, {"proxies", names}});
    groups.push_back(
        {{"name", "Streaming"}, {"type", "select"}, {"proxies", {"Proxy", "Auto", "DIRECT"}}});
    Json rules = Json::array();
    for (int i = 0; i < 299; ++i)
        rules.push_back("DOMAIN-SUFFIX,site" + std::to_string(i) + ".example.test," +
                        (i % 3 ? "Proxy" : "DIRECT"));
    rules.push_back("MATCH,Proxy");
    return {{"mixed-port", 7890},
            {"dns", {{"enable", false}}},
            {"sniffer", {{"sniff", {{"HTTP", {{"ports", {80, "8080-8880"}}}}}}}},
            {"proxies", std::move(proxies)},
            {"proxy-groups", std::move(groups)},
            {"proxy-providers",
             {{"remote", {{"type", "http"}, {"url", "https://sub.example.test/p.yaml"}}}}},
            {"rule", std::move(rules)}};
}

// Fifty lines of the kind users write: drop nodes, add a group and rules, tune DNS.
const char *const kScript = R"(function main(config) {
  const proxies = config.proxies || [];
  const groups = config['proxy-groups'] || [];
  const rules = config.rules || [];
  // Drop nodes whose name says they are no longer usable.
  const dropped = new Set();
  config.proxies = proxies.filter((proxy) => {
    const keep = !/Expired|Traffic|Reset/.test(proxy.name);
    if (!keep) dropped.add(proxy.name);
    return keep;
  });
  // Take the dropped nodes out of every group as well.
  for (const group of groups) {
    if (!Array.isArray(group.proxies)) continue;
    group.proxies = group.proxies.filter((name) => !dropped.has(name));
  }
  // A group per region, in front of the others.
  const regions = ['HK', 'JP', 'SG', 'US'];
  const regional = regions.map((region) => ({
    name: region + ' Nodes',
    type: 'url-test',
    url: 'https://www.gstatic.com/generate_204',
    interval: 300,
    proxies: config.proxies
      .filter((proxy) => proxy.name.startsWith(region + '-'))
      .map((proxy) => proxy.name),
  }));
  config['proxy-groups'] = regional.concat(groups);
  const select = config['proxy-groups'].find((group) => group.name === 'Proxy');
  if (select) {
    select.proxies = regional.map((group) => group.name).concat(select.proxies);
  }
  // Rules of our own come first.
  const own = [
    'DOMAIN-SUFFIX,internal.example.test,DIRECT',
    'DOMAIN-KEYWORD,tracker,REJECT',
    'IP-CIDR,100.64.0.0/10,DIRECT,no-resolve',
  ];
  config.rules = own.concat(rules);
  // DNS for names that must resolve inside.
  config.dns = config.dns || {};
  config.dns['nameserver-policy'] = Object.assign({}, config.dns['nameserver-policy'], {
    '+.internal.example.test': '10.0.0.53',
  });
  config.hosts = Object.assign({}, config.hosts, { 'router.lan': '192.168.1.1' });
  config['unified-delay'] = true;
  config['tcp-concurrent'] = true;
  config.profile = Object.assign({ 'store-fake-ip': true }, config.profile);
  return config;
}
)";

// A result with a list as long as the longest rule lists users keep.
const char *const kLongListScript = R"(function main(config) {
  config.rules = new Array(500000).fill('MATCH,DIRECT');
  return config;
}
)";

// The core's parse of the profile is the core's work: each round gets its own copy, made
// before the clock starts, and its result is freed after the clock stops.
double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop for a moment, as it runs between two applies.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Median {
    double wallMs = 0;
    double cpuMs = 0;       // every thread of the process, the engine's own included
    double callerCpuMs = 0; // the thread that asked for the build
};

Median median(int rounds, const CoreConfigBuilder &builder, const ClashConfig &overrides,
              std::optional<Json> &parsed, const Json &profile)
{
    std::vector<double> times;
    std::vector<double> cpu;
    std::vector<double> caller;
    for (int i = 0; i < rounds; ++i) {
        parsed = profile;
        // Between two applies the application's event loop runs: what a build leaves for it
        // (the next script's runner is started then) happens before the next one, as it does
        // for a user. The last round's memory is freed in the background: let that finish
        // first. The copy and the last result leave freed memory behind that the allocator
        // would tidy up on the clock.
        settle();
        QThreadPool::globalInstance()->waitForDone();
        malloc_trim(0);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double callerStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const Json built = finish(builder.patchRawConfig(overrides));
        caller.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - callerStart);
        cpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!built.contains("rule") || built["proxies"].empty()) {
            std::fprintf(stderr, "the build gave no configuration\n");
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(caller.begin(), caller.end());
    return {times[times.size() / 2], cpu[cpu.size() / 2], caller[caller.size() / 2]};
}

} // namespace

// A benchmark that fails may end with its exception.
int main(int argc, char *argv[]) // NOLINT(bugprone-exception-escape)
{
    QCoreApplication app(argc, argv);
    // The build's own log lines would measure the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("tavrix.*=false"));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const Json profile = sampleProfile();

    Config config;
    Profile entry;
    entry.id = QStringLiteral("bench");
    config.profiles.push_back(entry);
    config.currentProfileId = entry.id;
    config.overrideDns = config.overrideNtp = config.overrideSniffer = config.overrideExperimental =
        true;
    config.nodeExcludeFilter = QStringLiteral("Expired|Traffic");
    config.networkProps.routeMode = RouteMode::bypassPrivate;
    ClashConfig overrides;
    overrides.hosts.insert(QStringLiteral("a.test"), QStringLiteral("1.1.1.1, 2.2.2.2"));

    CoreConfigBuilder::Sources sources;
    sources.config = [&config]() -> const Config & { return config; };
    std::optional<Json> parsed;
    sources.profileConfig = [&parsed](QString) -> QCoro::Task<Json> {
        Json taken = std::move(*parsed);
        co_return taken;
    };
    sources.uiPath = [] { return QStringLiteral("/tmp/ui"); };
    sources.providersFilePath = [](const QString &id, const QString &type, const QString &) {
        return QStringLiteral("/tmp/providers/%1/%2/x").arg(id, type);
    };
    sources.remoteHostsMapping = [] { return Json::object(); };
    sources.scriptRunnerPath =
        QCoreApplication::applicationDirPath() + QStringLiteral("/tavrix-script-runner");
    const CoreConfigBuilder builder(sources);

    const Median plain = median(rounds, builder, overrides, parsed, profile);
    config.scriptProps.scripts.push_back(
        Script{QStringLiteral("s"), QStringLiteral("Bench"), QString::fromUtf8(kScript), {}});
    config.scriptProps.currentId = QStringLiteral("s");
    const Median scripted = median(rounds, builder, overrides, parsed, profile);
    config.scriptProps.scripts.back().content = QString::fromUtf8(kLongListScript);
    const Median longList = median(std::max(1, rounds / 4), builder, overrides, parsed, profile);

    std::printf("profile: %zu proxies, %zu rules, %d rounds\n", profile["proxies"].size(),
                profile["rule"].size(), rounds);
    const auto print = [](const char *name, const Median &figure) {
        std::printf("%-34s median %.2f ms wall, %.2f ms CPU, %.2f ms on the calling thread\n", name,
                    figure.wallMs, figure.cpuMs, figure.callerCpuMs);
    };
    print("patchRawConfig:", plain);
    print("patchRawConfig + 50-line script:", scripted);
    print("patchRawConfig + 500,000 rules:", longList);
    return 0;
}
