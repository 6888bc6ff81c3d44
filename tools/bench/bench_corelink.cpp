// Times the core link: the round trip of one request to PelmoCore and back, against the
// round trip of the same JSON line over a plain Unix socket pair with an echo thread, and
// the throughput of 10,000 requests sent at once.

#include "bench_task.h"
#include "clash/clash_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// The closing newline is the frame mark the baseline waits for: its read loop ends only at '\n',
// and the echo sends back just what it got.
const char *kRequestLine = R"({"method":"getIsInit","data":null,"id":"getIsInit#1"})"
                           "\n";

// One core for the whole run, connected before the first measurement.
struct LiveCore {
    // Declared before the service, so destroyed after it: the directory that holds the socket
    // outlives its user.
    QTemporaryDir dir;
    std::unique_ptr<ClashService> service;

    // Pumps events in slices of up to 10 ms until the link is up or 10 s have passed. A timeout is
    // not reported here; invokeRoundTrip checks isConnected() itself.
    LiveCore()
    {
        service = std::make_unique<ClashService>(ClashService::Settings{
            dir.filePath(QStringLiteral("bench.sock")),
            QCoreApplication::applicationDirPath() + QStringLiteral("/PelmoCore"), dir.path()});
        service->startAll();
        QElapsedTimer clock;
        clock.start();
        while (!service->isConnected() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ~LiveCore()
    {
        finish(service->shutdown());
        finish(service->destroy());
    }
};

LiveCore &liveCore()
{
    // Built at the first call, so a run filtered to the socket baseline starts no core. The
    // constructor needs the QCoreApplication that main creates first.
    static LiveCore core;
    return core;
}

void invokeRoundTrip(benchmark::State &state)
{
    auto &core = liveCore();
    if (!core.service->isConnected()) {
        state.SkipWithError("PelmoCore did not connect");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(finish(core.service->isInit()));
}
// Wall-clock time counts because the work is done in another process, whose time this thread's CPU
// clock would miss.
BENCHMARK(invokeRoundTrip)->UseRealTime();

void socketPairEchoBaseline(benchmark::State &state)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    // The thread ends when read returns 0, which happens once the other end is shut down.
    std::thread echo([peer = fds[1]] {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(peer, buffer, sizeof buffer)) > 0) {
            if (::write(peer, buffer, static_cast<size_t>(got)) != got)
                break;
        }
    });
    const std::string line = kRequestLine;
    std::string reply;
    char buffer[4096];
    for (auto _ : state) {
        if (::write(fds[0], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            break;
        reply.clear();
        // A stream socket may deliver the line in pieces, so they are gathered until the newline
        // arrives.
        while (reply.find('\n') == std::string::npos) {
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            reply.append(buffer, static_cast<size_t>(got));
        }
        benchmark::DoNotOptimize(reply);
    }
    ::shutdown(fds[0], SHUT_RDWR);
    // The shutdown must come before the join, or the echo thread would stay blocked in read; the
    // descriptors are closed only once it has ended.
    echo.join();
    ::close(fds[0]);
    ::close(fds[1]);
}
BENCHMARK(socketPairEchoBaseline)->UseRealTime();

void pipelinedInvokes(benchmark::State &state)
{
    auto &core = liveCore();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < count; ++i) {
            // The references are parameters, not captures: parameters live in the coroutine's
            // frame, while captures would vanish with the temporary lambda at the first
            // suspension.
            [](ClashService &service, int &finished) -> QCoro::Task<> {
                auto request = service.isInit();
                co_await request;
                ++finished;
            }(*core.service, done);
        }
        // The requests above count `done` up while the events are processed.
        while (done < count) // NOLINT(bugprone-infinite-loop)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Three iterations of 10,000 requests count as 30,000 items, which the library divides by the
    // wall time.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(pipelinedInvokes)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

namespace {
// Prints the runs as usual, then how many times the plain socket round trip one invoke takes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour is used only on a terminal, which keeps escape codes out of redirected output.
    RatioReporter()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    // Skips aggregates and failed runs; with repetitions the last one is kept. Names are matched
    // by prefix because UseRealTime adds "/real_time" to them.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto name = run.benchmark_name();
            if (name.rfind("invokeRoundTrip", 0) == 0)
                m_invoke = run.GetAdjustedRealTime();
            else if (name.rfind("socketPairEchoBaseline", 0) == 0)
                m_baseline = run.GetAdjustedRealTime();
        }
    }
    // Both times are per iteration in the default unit, so they divide directly: 60,000 over
    // 15,000 prints 4.00. A benchmark that was filtered out or failed leaves its 0, and no ratio
    // is printed.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_invoke > 0 && m_baseline > 0)
            std::printf("invoke round trip = %.2f x the plain socket round trip\n",
                        m_invoke / m_baseline);
    }

private:
    double m_invoke = 0;
    double m_baseline = 0;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
