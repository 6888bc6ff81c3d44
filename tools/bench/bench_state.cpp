// Times the application's state: one pass of the update loop (run time and traffic from a
// live PelmoCore) with the dashboard's cells watched, and recomputing the proxies list state
// for 10,000 proxies in 200 groups after one selection change.

#include "bench_task.h"
#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "clash/clash_service.h"
#include "state/state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Stats {
    double median = 0, min = 0, max = 0;
};

// Takes the vector by value, so sorting leaves the caller's samples in order. It must not be
// empty, since the middle, first and last elements are read unchecked. With an even count the
// median is the upper of the two middle samples: 200 samples give index 100, the 101st smallest.
Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The state of the application as the screens see it.
struct AppCells {
    // Declared first because the members below hold on to it: members are built in this order and
    // destroyed in reverse, so the state outlives its cells.
    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
    // Signals received from all the watched cells together, not per cell.
    int heard = 0;

    // The dashboard's cells, each with one watcher.
    void watchDashboard()
    {
        // The lambda captures this, so the object has to stay at its address once the cells are
        // watched. A second call would connect again and count each change twice.
        for (StateCell *cell : std::initializer_list<StateCell *>{
                 view.dashboardState(), view.checkIp(), view.proxyState(),
                 view.startButtonSelectorState(), view.navigationState(), view.trayState(),
                 view.isCurrentPage(PageLabel::dashboard), app.runTime(), app.traffics(),
                 app.totalTraffic()})
            QObject::connect(cell, &StateCell::valueChanged, [this] { ++heard; });
    }
};

int benchUpdatePass()
{
    QTemporaryDir dir;
    // The socket and the working files go in the temporary directory, which is declared before the
    // service and so is removed only after the service is destroyed.
    ClashService service(ClashService::Settings{
        dir.filePath(QStringLiteral("bench.sock")),
        QCoreApplication::applicationDirPath() + QStringLiteral("/PelmoCore"), dir.path()});
    service.startAll();
    QElapsedTimer wait;
    wait.start();
    // No exec() runs in this program, so the connection can only progress while events are pumped
    // here. The wait is capped at 10 seconds.
    while (!service.isConnected() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!service.isConnected()) {
        std::fprintf(stderr, "bench_state: PelmoCore did not connect\n");
        return 1;
    }
    ClashCore core(&service, dir.path());

    AppCells cells;
    cells.watchDashboard();
    cells.app.viewSize()->setValue(ViewSize{1200, 800});
    cells.state.setCoreListener(
        {[&core] { return core.startListener(); }, [&core] { return core.stopListener(); }});

    // The two tasks of a running proxy while the dashboard is shown.
    auto *dashboardShown = cells.view.isCurrentPage(PageLabel::dashboard);
    // A lambda's captures live in the lambda and not in the coroutine's frame, so a task suspended
    // at a co_await still needs its lambda alive, along with the cells and the core it refers to.
    std::vector<UpdateLoop::Task> tasks{
        [&cells, dashboardShown]() -> QCoro::Task<> {
            if (dashboardShown->value())
                cells.app.runTime()->setValue(cells.state.runTime());
            co_return;
        },
        [&cells, &core, dashboardShown]() -> QCoro::Task<> {
            if (!dashboardShown->value())
                co_return;
            // The two requests run one after the other, so a pass includes both round trips to the
            // core.
            const Traffic traffic = co_await core.getTraffic();
            CellOperations::append(*cells.app.traffics(), traffic);
            cells.app.totalTraffic()->setValue(co_await core.getTotalTraffic());
        }};
    // The state's own update tasks are stopped before the loop is driven by hand, leaving the
    // timed passes to the tasks above.
    finish(cells.state.handleStart(std::nullopt));
    cells.state.stopUpdateTasks();

    UpdateLoop *loop = cells.state.updateLoop();
    bool ended = false;
    int failed = 0;
    QObject::connect(loop, &UpdateLoop::passFinished, [&ended, &failed](bool armed) {
        ended = true;
        failed += armed ? 0 : 1;
    });
    std::vector<double> samples;
    for (int i = 0; i < 220; ++i) {
        // Cleared before start(), not after: a pass that finished inside start() would otherwise
        // have its signal wiped out, and the wait below would not end.
        ended = false;
        const auto start = Clock::now();
        loop->start(tasks);
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Read before stop(), so that stopping the loop is not part of the sample.
        const double took = msSince(start);
        loop->stop();
        if (i >= 20) // the first passes warm the socket and the allocator
            samples.push_back(took);
    }
    finish(cells.state.handleStop());
    finish(service.shutdown());
    if (failed > 0) {
        std::fprintf(stderr, "bench_state: %d passes failed\n", failed);
        return 1;
    }
    finish(service.destroy());
    const Stats s = stats(samples);
    // Of 220 passes 200 are sampled, but the changes heard cover everything since
    // watchDashboard(), the warm-up passes included.
    std::printf("bench_state: update pass with the dashboard watched, live core: median %.3f ms "
                "(min %.3f, max %.3f, %zu passes, %d changes heard)\n",
                s.median, s.min, s.max, samples.size(), cells.heard);
    return 0;
}

int benchProxiesList()
{
    constexpr int kGroups = 200;
    constexpr int kPerGroup = 50;
    AppCells cells;
    cells.app.viewSize()->setValue(ViewSize{1200, 800});
    std::vector<Group> groups;
    groups.reserve(kGroups);
    Profile profile;
    profile.id = QStringLiteral("bench");
    for (int g = 0; g < kGroups; ++g) {
        Group group;
        group.name = QStringLiteral("Group %1").arg(g);
        group.type = GroupType::Selector;
        group.hidden = false;
        group.testUrl = QStringLiteral("https://127.0.0.1/generate_204");
        for (int p = 0; p < kPerGroup; ++p)
            group.all.push_back(Proxy{QStringLiteral("Node %1-%2").arg(g).arg(p),
                                      QStringLiteral("Shadowsocks"), std::nullopt});
        // The first node is selected both in the group and in the profile's map, so the two
        // sources agree before the first change.
        group.now = group.all.front().name;
        profile.selectedMap.insert(group.name, *group.now);
        groups.push_back(std::move(group));
    }
    cells.app.groups()->setValue(groups);
    CellOperations::setProfile(*cells.config.profiles(), profile);
    cells.config.currentProfileId()->setValue(profile.id);

    int recomputed = 0;
    QObject::connect(cells.view.proxiesListState(), &StateCell::valueChanged,
                     [&recomputed] { ++recomputed; });
    // A card per group's selection is watched, as the page shows them.
    for (const Group &group : groups)
        QObject::connect(cells.view.proxyCardState(group.name), &StateCell::valueChanged,
                         [&cells] { ++cells.heard; });

    std::vector<double> samples;
    for (int i = 0; i < 120; ++i) {
        const int g = i % kGroups;
        // The index 1 + i % 49 runs from 1 to 49 and skips 0, the initial selection, so each pick
        // is a real change. For i = 49 it wraps to 1, giving "Node 49-1". With 120 rounds and 200
        // groups no group is picked twice.
        const QString chosen = QStringLiteral("Node %1-%2").arg(g).arg(1 + i % (kPerGroup - 1));
        const int before = recomputed;
        const auto start = Clock::now();
        // The user picks a proxy: the profile remembers it, then the core reports the group.
        profile.selectedMap.insert(groups[std::size_t(g)].name, chosen);
        CellOperations::setProfile(*cells.config.profiles(), profile);
        // Copying the list of groups to change one entry is inside the timed stretch, as are both
        // cell updates.
        std::vector<Group> next = cells.app.groups()->value();
        next[std::size_t(g)].now = chosen;
        cells.app.groups()->setValue(next);
        const double took = msSince(start);
        // No events are processed since the clock started, so the recomputation must have been
        // signalled from within the updates. Without it the sample would time nothing of interest.
        if (recomputed == before) {
            std::fprintf(stderr, "bench_state: the proxies list state was not recomputed\n");
            return 1;
        }
        if (i >= 20)
            samples.push_back(took);
    }
    const Stats s = stats(samples);
    std::printf("bench_state: proxies list state, %d proxies in %d groups, one selection change: "
                "median %.3f ms (min %.3f, max %.3f)\n",
                kGroups * kPerGroup, kGroups, s.median, s.min, s.max);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before events are pumped or its directory is asked for.
    QCoreApplication app(argc, argv);
    // Both benchmarks run even if the first fails; the exit code is the first one that is not
    // zero.
    const int listResult = benchProxiesList();
    const int passResult = benchUpdatePass();
    return listResult != 0 ? listResult : passResult;
}
