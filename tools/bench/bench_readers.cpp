// Measures the readers of outside documents on the shapes a hostile profile or panel reply
// takes, beside large ordinary profiles: the core's profile reader (YAML and JSON), its
// patterns over a load, and the application's JSON reader. Each case runs in a process of its own,
// so that its peak resident memory is its own; the medians of the runs are printed, one case a
// line:
//   bench_readers [--runs N] [CASE...]     (5 runs by default; every case when none is named)

#include "config_document.h"
#include "models/json_parse.h"
#include "pattern/job_budget.h"
#include "pattern/name_pattern.h"
#include "pattern/pattern_use.h"

#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string repeated(int count, const std::function<std::string(int)> &piece)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece(i);
    return out;
}

// A profile as providers serve them: shared settings merged into the groups, `proxies`
// proxies, groups over all of them and 5,000 rules.
std::string largeProfile(int proxies = 20000)
{
    std::string text = "mixed-port: 7890\nmode: rule\n"
                       "x-check: &check {url: 'http://127.0.0.1:9/generate_204', interval: 300}\n"
                       "x-auto: &auto {type: url-test, tolerance: 50}\nproxies:\n";
    text += repeated(proxies, [](int i) {
        return "  - {name: 'HK " + std::to_string(i) + "', type: ss, server: hk" +
               std::to_string(i) +
               ".example.test, port: 443, cipher: aes-128-gcm, password: demo, udp: true}\n";
    });
    std::string names = repeated(proxies, [](int i) { return ", 'HK " + std::to_string(i) + "'"; });
    text += "proxy-groups:\n  - {name: Proxy, type: select, proxies: [Auto" + names + "]}\n";
    text += "  - {name: Auto, <<: [*auto, *check], proxies: [" + names.substr(2) + "]}\n";
    text += "rules:\n" + repeated(5000, [](int i) {
                return "  - DOMAIN-SUFFIX,site" + std::to_string(i) + ".example.test,Proxy\n";
            });
    return text + "  - MATCH,Proxy\n";
}

struct Case {
    const char *name;
    std::function<std::string()> make;
    std::function<std::string(const std::string &)> read; // what became of the text
};

std::string readProfile(const std::string &text)
{
    const pelmo::Json document = pelmo::parseConfigDocument(text);
    return "read, " + std::to_string(document.size()) + " keys";
}

// The text's lines as proxy names, filtered by one costly pattern in one use of a job.
std::string filterNames(const std::string &text)
{
    pattern::NamePattern costly("(?:.{0,20}){3}[!?]");
    pattern::JobBudget job;
    pattern::PatternUse use(job, std::numeric_limits<std::size_t>::max(),
                            pattern::compileWork(costly.text()));
    std::size_t matched = 0;
    for (std::size_t at = 0; at < text.size() && !use.pastLimit();) {
        const std::size_t end = text.find('\n', at);
        matched += use.matches(costly, std::string_view(text).substr(at, end - at)) ? 1 : 0;
        at = end + 1;
    }
    return std::to_string(matched) + " matched" + (use.pastLimit() ? ", past the limit" : "");
}

std::string readJson(const std::string &text)
{
    const Json document = parseJson(text);
    return "read, " + std::to_string(document.size()) + " members";
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all{
        {"yaml-profile", [] { return largeProfile(); }, readProfile},
        {"json-profile", [] { return pelmo::parseConfigDocument(largeProfile()).dump(); },
         readJson},
        // 100,000 proxies, 10.7 MB: the largest subscriptions in real use.
        {"yaml-profile-100k", [] { return largeProfile(100000); }, readProfile},
        {"json-profile-100k",
         [] { return pelmo::parseConfigDocument(largeProfile(100000)).dump(); }, readProfile},
        // A 60 MiB text once, as the reference for the next.
        {"yaml-long-text", [] { return "a: " + std::string(std::size_t(60) << 20, 'x') + "\n"; },
         readProfile},
        // A 60 MiB text anchored once and aliased 30 times (a 61 KB download, gzip-packed).
        {"yaml-aliased-text",
         [] {
             return "a: &a " + std::string(std::size_t(60) << 20, 'x') + "\nb: [" +
                    repeated(30, [](int i) { return std::string(i ? ", " : "") + "*a"; }) + "]\n";
         },
         readProfile},
        // 60 MB of empty lists in a JSON profile.
        {"json-empty-lists",
         [] { return "{\"a\": [" + repeated(20000000, [](int) { return "[],"; }) + "[]]}"; },
         readProfile},
        // 10,000 names of 500 bytes under a pattern that takes tens of milliseconds on each.
        {"pattern-costly-filter",
         [] {
             return repeated(10000, [](int i) {
                 const std::string number = std::to_string(i);
                 return number + std::string(500 - number.size(), 'a') + "\n";
             });
         },
         filterNames},
        // 1 MB without an alias: a list anchored at each of 500 levels.
        {"yaml-nested-anchors",
         [] {
             return "a: " + repeated(500, [](int i) { return "&a" + std::to_string(i) + " ["; }) +
                    "[" + repeated(340000, [](int) { return "1, "; }) + "1]" +
                    std::string(500, ']') + "\n";
         },
         readProfile},
        // The same list anchored at each of 500 levels of mappings, written without brackets.
        {"yaml-nested-anchors-block",
         [] {
             return "a: &a0\n" +
                    repeated(499,
                             [](int i) {
                                 return std::string(std::size_t(2 * i + 2), ' ') + "b: &a" +
                                        std::to_string(i + 1) + "\n";
                             }) +
                    std::string(1000, ' ') + "b: [" + repeated(340000, [](int) { return "1, "; }) +
                    "1]\n";
         },
         readProfile},
        // 1.2 million empty mappings in 3.6 MB: many nodes for few bytes.
        {"yaml-empty-mappings",
         [] { return "a: [" + repeated(1200000, [](int) { return "{},"; }) + "{}]\n"; },
         readProfile},
        // 200,000 keys, 2.8 MB.
        {"yaml-keys",
         [] {
             return "m:\n" + repeated(200000, [](int i) {
                        return "  k" + std::to_string(1000000 + i) + ": 1\n";
                    });
         },
         readProfile},
        // 700,000 values inside 500 brackets (1.4 MB): the parser's work for each grows with
        // the brackets open.
        {"yaml-deep-values",
         [] {
             return "a: " + std::string(500, '[') + repeated(700000, [](int) { return "1,"; }) +
                    "1" + std::string(500, ']');
         },
         readProfile},
        // The same values inside as many brackets as a profile may open, and inside one.
        {"yaml-values-32-deep",
         [] {
             return "a: " + std::string(32, '[') + repeated(700000, [](int) { return "1,"; }) +
                    "1" + std::string(32, ']');
         },
         readProfile},
        {"yaml-values-flat",
         [] { return "a: [" + repeated(700000, [](int) { return "1,"; }) + "1]"; }, readProfile},
        // 100,000 tag directives (2.2 MB).
        {"yaml-tag-directives",
         [] {
             return repeated(100000,
                             [](int i) {
                                 return "%TAG !t" + std::to_string(i) + "! tag:example.test:\n";
                             }) +
                    "---\na: 1\n";
         },
         readProfile},
        // A panel reply of 870 KB cut short.
        {"json-cut-reply",
         [] {
             return "{\"data\":{" + repeated(70000, [](int i) {
                        return "\"key" + std::to_string(100000 + i) + "\":1,";
                    });
         },
         readJson},
    };
    return all;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs one case in this process and prints its line: wall and CPU time (the CPU time moves
// less with the machine's load).
void measure(const Case &c, int runs)
{
    const std::string text = c.make();
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    std::string outcome;
    for (int run = 0; run < runs; ++run) {
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = threadCpuMs();
        try {
            outcome = c.read(text);
        } catch (const std::exception &error) {
            outcome = std::string("refused: ") + error.what();
        }
        cpuMs.push_back(threadCpuMs() - cpuStarted);
        wallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    std::printf("%-26s %7.0f KB  wall %9.1f ms  cpu %9.1f ms  peak %7.1f MB  %s\n", c.name,
                static_cast<double>(text.size()) / 1024.0, median(wallMs), median(cpuMs), peakMb(),
                outcome.substr(0, 80).c_str());
    std::fflush(stdout);
}

} // namespace

// A benchmark that fails may end with its exception.
int main(int argc, char **argv) // NOLINT(bugprone-exception-escape)
{
    int runs = 5;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            names.emplace_back(argv[i]);
    }
    for (const Case &c : cases()) {
        if (!names.empty() && std::find(names.begin(), names.end(), c.name) == names.end())
            continue;
        const pid_t child = fork();
        if (child == 0) {
            measure(c, runs);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
