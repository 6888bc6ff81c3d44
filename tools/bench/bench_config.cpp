// Measures reading and writing the stored configuration: a Config holding 200 profiles and
// 50 scripts is written to its JSON text and read back from it (straight from the parser's
// document, no tree), many times; the medians are printed. BENCH_PARTS=1 adds the steps of
// the tree path.

#include "models/config.h"
#include "models/json_parse.h"
#include "models/record/record_header.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// Builds the one Config that all the timings share. Apart from the date of last update, the values
// set here follow from the loop counters, so the amount of work stays comparable between runs.
Config sampleConfig()
{
    Config config;
    for (int i = 0; i < 200; ++i) {
        Profile profile;
        profile.id = QStringLiteral("profile-%1").arg(i);
        profile.label = QStringLiteral("Subscription %1").arg(i);
        profile.currentGroupName = QStringLiteral("Proxy");
        // The token is one letter repeated 32 times, chosen by i % 26: profile 0 gets 32 times
        // "a", profile 25 "z", and profile 26 "a" again.
        profile.url = QStringLiteral("https://sub.example.test/api/v1/client/subscribe?token=%1")
                          .arg(QString(32, QLatin1Char(static_cast<char>('a' + i % 26))));
        profile.lastUpdateDate = QDateTime::currentDateTime();
        profile.subscriptionInfo = SubscriptionInfo{123456789, 987654321, 107374182400, 1767225600};
        for (int g = 0; g < 12; ++g)
            profile.selectedMap.insert(QStringLiteral("Group %1").arg(g),
                                       QStringLiteral("Node %1-%2").arg(g).arg(i));
        profile.unfoldSet = {QStringLiteral("Proxy"), QStringLiteral("Auto")};
        // Even-numbered profiles enable their override, so 100 of the 200 do; all of them carry
        // the five rules either way.
        profile.overrideData.enable = i % 2 == 0;
        for (int r = 0; r < 5; ++r)
            profile.overrideData.rule.addedRules.push_back(Rule{
                QString::number(r), QStringLiteral("DOMAIN-SUFFIX,site%1.test,DIRECT").arg(r)});
        config.profiles.push_back(profile);
    }
    for (int i = 0; i < 50; ++i) {
        Script script{
            QStringLiteral("script-%1").arg(i), QStringLiteral("Script %1").arg(i),
            QStringLiteral("const main = (config) => {\n  config.rules = config.rules || [];\n"
                           "  return config;\n};\n")
                .repeated(20)};
        config.scriptProps.scripts.push_back(script);
    }
    config.currentProfileId = QStringLiteral("profile-0");
    config.scriptProps.currentId = QStringLiteral("script-0");
    config.hotKeyActions = {HotKeyAction{HotAction::start, 0x0007001E, {KeyboardModifier::meta}}};
    return config;
}

// Seconds and nanoseconds joined as milliseconds: 2 s and 500,000,000 ns give 2500. Only the
// difference of two readings on the same thread means anything.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Median {
    double wallMs = 0;
    double cpuMs = 0; // this thread's CPU time: less disturbed by other work on the machine
};

// Calls run once a round and takes the middle of the sorted times: index 50 of 101 rounds, or the
// upper of the two middle ones for an even count (index 2 of 4). rounds must be at least 1, since
// an empty vector has no element to index.
template <typename F> Median median(int rounds, F &&run)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < rounds; ++i) {
        // The wall clock is read first and last, so its span also holds the two CPU clock
        // readings.
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        run();
        cpu.push_back(threadCpuMs() - cpuStart);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Each list is sorted on its own, so the two medians may come from different rounds.
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}
} // namespace

// A benchmark that fails may end with its exception.
int main(int argc, char *argv[]) // NOLINT(bugprone-exception-escape)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which max raises to the one round median needs.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    const Config config = sampleConfig();
    const std::string text = record::toJsonText(config);

    // Every timed call adds a size here and the exit status depends on the sum, so the compiler
    // cannot drop the work as unused.
    std::size_t sink = 0;
    const Median write = median(rounds, [&] { sink += record::toJsonText(config).size(); });
    const Median read =
        median(rounds, [&] { sink += compatibleConfigFromText(text).profiles.size(); });
    Json check = parseJson(text);
    // Checked outside the timed rounds and before any figure is printed: the direct read and the
    // tree read must both equal the original, and the tree must dump to the very same text.
    if (compatibleConfigFromText(text) != config || compatibleConfigFromJson(check) != config ||
        toJson(config).dump() != text) {
        std::fprintf(stderr, "the configuration did not read back equal\n");
        return 1;
    }
    std::printf("config: %zu profiles, %zu scripts, %zu bytes of JSON, %d rounds\n",
                config.profiles.size(), config.scriptProps.scripts.size(), text.size(), rounds);
    std::printf("write (Config to JSON text): median %.3f ms wall, %.3f ms CPU\n", write.wallMs,
                write.cpuMs);
    std::printf("read (JSON text to Config):  median %.3f ms wall, %.3f ms CPU\n", read.wallMs,
                read.cpuMs);
    // Only the presence of the variable counts, so BENCH_PARTS=0 turns this on too.
    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        // Built once outside the timings, so that dump and fromJson are measured without the cost
        // of toJson.
        const Json tree = toJson(config);
        // The four medians are function arguments, so C++ leaves open which is measured first;
        // none relies on another's result.
        std::printf("tree path (CPU): toJson %.3f, dump %.3f, parse %.3f, fromJson %.3f ms\n",
                    median(rounds, [&] { sink += toJson(config).size(); }).cpuMs,
                    median(rounds, [&] { sink += tree.dump().size(); }).cpuMs,
                    median(rounds, [&] { sink += parseJson(text).size(); }).cpuMs,
                    median(rounds, [&] { sink += fromJson<Config>(tree).profiles.size(); }).cpuMs);
    }
    return sink == 0 ? 1 : 0;
}
