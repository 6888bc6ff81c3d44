// The whole application at scale: built as main() builds it, in a fresh home, under a display
// server (xvfb-run), against the stand-in core and a demo panel that serves a subscription of
// 10,000 proxies in 200 groups whose servers are loopback listeners of this program. It logs in
// through the login page and drives the window by object names, then writes one figure a line,
// "name value unit", to the file given with --figures:
//   login_to_dashboard_ms  pressing the login button to the dashboard with the profile applied;
//   rss_dashboard_mb       resident memory with the dashboard open, 60 s after start;
//   idle_cpu_visible_pct   CPU over 60 s with the dashboard shown;
//   max_stall_ms           the longest the interface thread kept its event loop from a 5 ms
//                          timer while opening the proxies page, switching 20 tabs and
//                          scrolling the largest group to its end (max_stall_busy_ms: the
//                          interface thread's own CPU time in its longest stretch);
//   delay_test_1000_s      a delay test of the 1,000-proxy group against the listeners;
//   rss_all_pages_mb       resident memory after the proxies page and every page of the rail;
//   idle_cpu_hidden_pct    CPU over 60 s with the window closed to the tray.
// With --scale the subscription holds 100,000 proxies in 1,000 groups and the run takes only
// the figures that tell whether the application holds up at that size, each named with
// "scale_" before it: scale_login_to_dashboard_ms, scale_rss_mb (at the dashboard, 60 s after
// start), scale_max_stall_ms and scale_max_stall_busy_ms (the proxies steps above).
// A figure that misses its mark comes with what may explain it on stderr: the running
// animations when idle, the items the window holds when memory is high; the stall figure
// always comes with the longest stall of each step (open, tabs, back, scroll) and when it
// ended on the monotonic clock (the clock `perf record -k CLOCK_MONOTONIC` stamps samples
// with, so a profile can be read over exactly that stretch) and what the interface thread
// waited on in it (page faults that read from disk, times it gave up its core), with how long
// the click that opens the page took, and with how fast the machine was around that click (a
// fixed arithmetic loop, the CPU pressure, the time stolen by the hypervisor, the page faults
// that read from disk), so that a slow machine can be told from slow code. With TAVRIX_BENCH_SHOTS
// set to a folder, a figure that could not be taken leaves a picture of the window there. With
// TAVRIX_BENCH_STOP=stall the run ends, through the application's shutdown, after the stall
// figures; with TAVRIX_BENCH_MARKS set it also prints when each tab click began, to cut a
// profile into the switches. With TAVRIX_BENCH_STOP=dashboard or =pages the run ends after that
// memory figure, tearing nothing of the interface down, so that a heap profiler around it
// (heaptrack) reports what was in use then as never freed. Every run ends through the application's
// own shutdown, as the system's quit request does: it stops the core and removes the core's socket
// folder; the fresh home goes last. Run it from scripts/bench.sh, in the optimised build.

#include "app/application.h"
#include "app/root_screens.h"
#include "common/base/common_print.h"
#include "common/config/app_config.h"
#include "common/desktop/renderer_choice.h"
#include "common/platform/heap_release.h"
#include "common/platform/session_bus.h"
#include "controller/app_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "loopback_listeners.h"
#include "pages/app_qml_modules.h"
#include "stall_probe.h"
#include "state/state.h"
#include "widgets/icons/icon_file_cache.h"
#include "widgets/icons/target_icon_loader.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/style/software_elevation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <nlohmann/json.hpp>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {
using Json = nlohmann::ordered_json;

constexpr int kLargeGroup = 1000;
const QString kLargeGroupName = QStringLiteral("Bench 1000");

// The subscription's size: the first group holds the first 1,000 proxies, each other group
// `perGroup` of the rest.
struct Size {
    int proxies = 10000;
    int groups = 200;
    int perGroup = 50;
};
constexpr Size kUsual;
constexpr Size kScale{100000, 1000, 100};

// ---- the subscription
QString proxyName(int i)
{
    return QStringLiteral("Node %1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

QByteArray subscription(const std::vector<quint16> &ports, const Size &size)
{
    QByteArray out = "proxies:\n";
    for (int i = 0; i < size.proxies; ++i) {
        out += QStringLiteral("  - {name: \"%1\", type: socks5, server: 127.0.0.1, port: %2}\n")
                   .arg(proxyName(i))
                   .arg(ports[static_cast<std::size_t>(i) % ports.size()])
                   .toUtf8();
    }
    out += "proxy-groups:\n";
    const auto group = [&out](const QString &name, const std::vector<int> &members) {
        out +=
            QStringLiteral("  - name: \"%1\"\n    type: select\n    proxies: [").arg(name).toUtf8();
        for (std::size_t k = 0; k < members.size(); ++k)
            out += (k ? ", \"" : "\"") + proxyName(members[k]).toUtf8() + "\"";
        out += "]\n";
    };
    std::vector<int> members;
    members.reserve(kLargeGroup);
    for (int i = 0; i < kLargeGroup; ++i)
        members.push_back(i);
    group(kLargeGroupName, members);
    for (int g = 1; g < size.groups; ++g) {
        members.clear();
        for (int k = 0; k < size.perGroup; ++k)
            members.push_back(kLargeGroup +
                              ((g - 1) * size.perGroup + k) % (size.proxies - kLargeGroup));
        group(QStringLiteral("Group %1").arg(g + 1, 3, 10, QLatin1Char('0')), members);
    }
    out += "rules:\n  - IP-CIDR,127.0.0.0/8,DIRECT,no-resolve\n  - MATCH," +
           kLargeGroupName.toUtf8() + "\n";
    return out;
}

// ---- measuring
// Where the resident memory is, told on stderr: the allocator's heap (in use and free but
// kept), anonymous mappings, and the mapped files that hold the most.
void reportMemory(const char *when)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    QHash<QString, double> kb;
    QString mapping;
    for (const QByteArray &raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        if (line.isEmpty())
            continue;
        // A mapping's first line starts with its address range, its fields with "Name:".
        if (!line.section(QLatin1Char(' '), 0, 0).endsWith(QLatin1Char(':'))) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            mapping = fields.size() > 5 ? fields.mid(5).join(QLatin1Char(' '))
                                        : QStringLiteral("[anonymous]");
            if (mapping.startsWith(QLatin1Char('/')))
                mapping = mapping.section(QLatin1Char('/'), -1);
            continue;
        }
        if (line.startsWith(QLatin1String("Rss:")))
            kb[mapping] += line.mid(4).trimmed().section(QLatin1Char(' '), 0, 0).toDouble();
    }
    std::vector<std::pair<double, QString>> sorted;
    for (auto it = kb.cbegin(); it != kb.cend(); ++it)
        sorted.emplace_back(it.value(), it.key());
    std::sort(sorted.rbegin(), sorted.rend());
    std::fprintf(stderr, "bench_app: resident memory %s, by mapping (MB):\n", when);
    for (std::size_t i = 0; i < std::min<std::size_t>(14, sorted.size()); ++i)
        std::fprintf(stderr, "  %8.1f %s\n", sorted[i].first / 1024.0,
                     qPrintable(sorted[i].second));
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr,
                 "bench_app: allocator %s: %.1f MB in use, %.1f MB free but kept, %.1f MB "
                 "mapped blocks\n",
                 when, static_cast<double>(heap.uordblks) / 1048576.0,
                 static_cast<double>(heap.fordblks) / 1048576.0,
                 static_cast<double>(heap.hblkhd) / 1048576.0);
#endif
}

// With TAVRIX_BENCH_MARKS set the run prints when each tab click of the stall steps began (on
// the monotonic clock), so that a profile can be cut into the switches, and each switch is a
// step of its own in the longest stall by step.
bool marks()
{
    return !qEnvironmentVariableIsEmpty("TAVRIX_BENCH_MARKS");
}

// Whether TAVRIX_BENCH_STOP names this point: the run ends there (see the top).
bool stopsAt(const char *point)
{
    return qEnvironmentVariable("TAVRIX_BENCH_STOP") == QLatin1String(point);
}

// CPU time of the whole process (every thread), in milliseconds.
double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

using bench::residentMb;
using bench::spin;
using bench::StallProbe;
using bench::waitFor;

// ---- the window, by object names
QQuickWindow *mainWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &match,
             std::vector<QQuickItem *> &out)
{
    if (!item || !item->isVisible())
        return;
    if (match(item))
        out.push_back(item);
    for (QQuickItem *child : item->childItems())
        collect(child, match, out);
}

std::vector<QQuickItem *> findAll(const std::function<bool(QQuickItem *)> &match)
{
    std::vector<QQuickItem *> out;
    if (QQuickWindow *window = mainWindow())
        collect(window->contentItem(), match, out);
    return out;
}

QQuickItem *find(const QString &name, QQuickItem *within = nullptr)
{
    std::vector<QQuickItem *> out;
    const auto match = [&name](QQuickItem *item) { return item->objectName() == name; };
    if (within)
        collect(within, match, out);
    else
        out = findAll(match);
    return out.empty() ? nullptr : out.front();
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
}

// The pointer comes to rest over `item`, as a user's pointer arrives before it clicks: the
// window answers the move (hover, the cursor's shape and, the first time, the cursor theme)
// before the click, not in the same tick.
void hover(QQuickItem *item)
{
    QTest::mouseMove(mainWindow(), centreOf(item));
    spin(100);
}

// Press and release at the item's centre, where the pointer already is after hover().
void press(QQuickItem *item)
{
    QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, centreOf(item));
}

void click(QQuickItem *item)
{
    hover(item);
    press(item);
}

void type(const QString &text)
{
    for (const QChar c : text) {
        const ushort code = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, mainWindow(),
                            code < 0x7f ? Qt::Key(code) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

bool fillIn(const QString &field, const QString &text)
{
    QQuickItem *input = find(QStringLiteral("input"), find(field));
    if (!input)
        return false;
    input->setProperty("text", QString());
    input->forceActiveFocus();
    type(text);
    return true;
}

// Whether the core accepted the subscription's setup (the one with the large group). The
// accepted setup is kept packed, so each new one is read back once here; that reading is the
// bench's work, not the application's, and its time is kept apart.
class ProfileAppliedCheck {
public:
    bool operator()(const GlobalState &state)
    {
        if (m_applied)
            return true;
        if (!state.lastSuccessfulSetupParams || state.lastSuccessfulSetupParams == m_seen)
            return false;
        QElapsedTimer clock;
        clock.start();
        m_seen = state.lastSuccessfulSetupParams;
        const SetupParams params = m_seen->unpack();
        for (const Json &group : params.config.value().value("proxy-groups", Json::array())) {
            if (group.value("name", "") == kLargeGroupName.toStdString())
                m_applied = true;
        }
        m_readingNs += clock.nsecsElapsed();
        return m_applied;
    }

    qint64 readingNs() const { return m_readingNs; }

private:
    std::optional<PackedSetupParams> m_seen;
    bool m_applied = false;
    qint64 m_readingNs = 0;
};

// Where an object stands: its object name (or class name) and those of the items above it.
QString pathOf(QObject *object)
{
    QStringList names;
    for (QObject *at = object; at;) {
        names.prepend(at->objectName().isEmpty()
                          ? QString::fromLatin1(at->metaObject()->className())
                          : at->objectName());
        auto *item = qobject_cast<QQuickItem *>(at);
        at = item && item->parentItem() ? item->parentItem() : at->parent();
    }
    return names.join(QLatin1Char('/'));
}

// What keeps the window drawing while nothing happens: the running animations and busy
// rings of the shown items, told on stderr.
void reportMotion(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return;
    QObjectList candidates = item->children();
    candidates.prepend(item);
    for (QObject *object : std::as_const(candidates)) {
        if (!object->inherits("QQuickAbstractAnimation") &&
            !object->inherits("QQuickMaterialBusyIndicator"))
            continue;
        if (object->property("running").toBool())
            std::fprintf(stderr, "bench_app: running %s at %s\n", object->metaObject()->className(),
                         qPrintable(pathOf(object)));
    }
    for (QQuickItem *child : item->childItems())
        reportMotion(child);
}

// What the window holds, shown or not: the most numerous kinds of item, told on stderr.
void countItems(QQuickItem *item, QHash<QString, int> &counts)
{
    QString kind = QString::fromLatin1(item->metaObject()->className());
    if (const qsizetype qml = kind.indexOf(QLatin1String("_QML")); qml >= 0)
        kind.truncate(qml);
    ++counts[kind];
    for (QQuickItem *child : item->childItems())
        countItems(child, counts);
}

void reportItems()
{
    QQuickWindow *window = mainWindow();
    if (!window)
        return;
    QHash<QString, int> counts;
    countItems(window->contentItem(), counts);
    std::vector<std::pair<int, QString>> sorted;
    int total = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        sorted.emplace_back(it.value(), it.key());
        total += it.value();
    }
    std::sort(sorted.rbegin(), sorted.rend());
    std::fprintf(stderr, "bench_app: %d items in the window; the most numerous:\n", total);
    for (std::size_t i = 0; i < std::min<std::size_t>(25, sorted.size()); ++i)
        std::fprintf(stderr, "  %6d %s\n", sorted[i].first, qPrintable(sorted[i].second));
}

// ---- the run
class Bench {
public:
    Bench(QString figuresPath, bool scale)
        : m_figures(std::move(figuresPath))
        , m_scale(scale)
    {
        m_sinceStart.start();
    }

    void figure(const char *name, double value, const char *unit)
    {
        if (ending())
            return;
        QFile file(m_figures);
        if (file.open(QIODevice::Append))
            file.write(QStringLiteral("%1 %2 %3\n")
                           .arg(figureName(name))
                           .arg(value, 0, 'f', 1)
                           .arg(QString::fromLatin1(unit))
                           .toUtf8());
    }
    void missing(const char *name, const char *why)
    {
        if (ending())
            return;
        std::fprintf(stderr, "bench_app: no %s: %s\n", qPrintable(figureName(name)), why);
        // What the window showed then, when asked for.
        const QString shots = qEnvironmentVariable("TAVRIX_BENCH_SHOTS");
        if (QQuickWindow *window = mainWindow(); window && !shots.isEmpty())
            window->grabWindow().save(QDir(shots).filePath(figureName(name) + ".png"));
        QFile file(m_figures);
        if (file.open(QIODevice::Append))
            file.write(figureName(name).toUtf8() + " - (" + why + ")\n");
    }

    int run(Application &app);

private:
    QString figureName(const char *name) const
    {
        return (m_scale ? QStringLiteral("scale_") : QString()) + QString::fromLatin1(name);
    }
    // The application is on its way out (a termination signal came): its event loop is
    // ending, so nothing more comes and what is measured now means nothing.
    bool ending() const
    {
        const AppController *controller = m_app ? m_app->controller() : nullptr;
        return controller && controller->isExiting();
    }
    // bench::waitFor, which also gives up once the application is ending.
    bool waitFor(const std::function<bool()> &done, int timeoutMs) const
    {
        return bench::waitFor([&] { return done() || ending(); }, timeoutMs) && !ending();
    }

    bool logIn(Application &app);
    void idleCpu(const char *name);
    void visitEveryPage();
    void proxies();

    QString m_figures;
    bool m_scale = false;
    QElapsedTimer m_sinceStart;
    const Application *m_app = nullptr;
};

bool Bench::logIn(Application &app)
{
    if (!waitFor([] { return find(QStringLiteral("loginPage")) != nullptr; }, 60000)) {
        missing("login_to_dashboard_ms", "no login page");
        return false;
    }
    mainWindow()->resize(1280, 800);
    spin(500);
    if (!fillIn(QStringLiteral("emailField"), QStringLiteral("demo@tavrix.local")) ||
        !fillIn(QStringLiteral("passwordField"), QStringLiteral("tavrix-demo"))) {
        missing("login_to_dashboard_ms", "no login fields");
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(mainWindow(), Qt::Key_Return);
    GlobalState &state = *app.globalState();
    ProfileAppliedCheck profileApplied;
    if (!waitFor([&] { return find(QStringLiteral("homePage")) && profileApplied(state); },
                 120000)) {
        missing("login_to_dashboard_ms", "the dashboard or the profile did not come");
        return false;
    }
    figure("login_to_dashboard_ms",
           static_cast<double>(clock.nsecsElapsed() - profileApplied.readingNs()) / 1e6, "ms");
    return true;
}

void Bench::idleCpu(const char *name)
{
    const double before = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    spin(60000);
    const double percent = (processCpuMs() - before) * 100.0 / static_cast<double>(clock.elapsed());
    figure(name, percent, "%");
    if (percent > 0.5 && mainWindow())
        reportMotion(mainWindow()->contentItem());
}

void Bench::visitEveryPage()
{
    std::vector<QString> names;
    for (QQuickItem *entry : findAll([](QQuickItem *item) {
             return item->objectName().startsWith(QStringLiteral("rail_"));
         }))
        names.push_back(entry->objectName());
    for (const QString &name : names) {
        if (QQuickItem *entry = find(name)) {
            click(entry);
            spin(2000);
        }
    }
    // Memory settles after the pages' first loads.
    spin(3000);
    const double resident = residentMb();
    figure("rss_all_pages_mb", resident, "MB");
    reportMemory("after every page");
    if (stopsAt("pages"))
        return;
    if (resident > 140)
        reportItems();
    if (QQuickItem *home = find(QStringLiteral("rail_dashboard")))
        click(home);
    spin(1000);
}

void Bench::proxies()
{
    // The proxies page opens from the dashboard's node card.
    QQuickItem *entry = find(QStringLiteral("nodeSelectionCard"));
    if (!entry) {
        missing("max_stall_ms", "no proxies page");
        if (!m_scale)
            missing("delay_test_1000_s", "no proxies page");
        return;
    }
    // The pointer is already over the card when the measuring starts (see hover()).
    hover(entry);
    // How fast the machine is around the click (see bench::calibrationMs()): the median of
    // three loops before the click and one loop once the page shows, each in a tick of its
    // own, none in the click's.
    std::vector<double> before{bench::calibrationMs(), bench::calibrationMs(),
                               bench::calibrationMs()};
    std::sort(before.begin(), before.end());
    const bench::CpuPressure pressureBefore = bench::cpuPressure();
    const double stolenBefore = bench::stolenMs();
    const double queuedBefore = bench::threadQueuedMs();
    spin(100);
    const bench::Waits waitsBefore = bench::waits();
    std::optional<StallProbe> probe(std::in_place);
    probe->beginStep("open");
    const double clickStart = bench::monotonicSeconds();
    const double clickCpu = bench::threadCpuMs();
    QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, centreOf(entry));
    std::fprintf(stderr,
                 "bench_app: the click on the node card took %.1f ms (%.1f ms CPU), %.3f-%.3f s\n",
                 (bench::monotonicSeconds() - clickStart) * 1e3, bench::threadCpuMs() - clickCpu,
                 clickStart, bench::monotonicSeconds());
    // Looked for until found, then kept: a walk through the window's items is the bench's
    // work, and it would count as a stall of the opening.
    QPointer<QQuickItem> found;
    const auto grid = [&found] {
        if (!found)
            found = find(QStringLiteral("proxyGrid"));
        return found.data();
    };
    if (!waitFor([&] { return grid() && grid()->property("count").toInt() > 0; }, 30000)) {
        missing("max_stall_ms", "the proxies page shows no cards");
        if (!m_scale)
            missing("delay_test_1000_s", "the proxies page shows no cards");
        return;
    }
    const double openSeconds = bench::monotonicSeconds() - clickStart;
    const bench::CpuPressure pressureAfter = bench::cpuPressure();
    const double stolen = bench::stolenMs() - stolenBefore;
    const double queued = bench::threadQueuedMs() - queuedBefore;
    const bench::Waits waitsAfter = bench::waits();
    const double loopAfter = bench::calibrationMs();
    std::fprintf(stderr,
                 "bench_app: the machine around the click: calibration loop %.2f ms before, "
                 "%.2f ms after; cpu pressure (some avg10) %.1f %% before, %.1f %% after, "
                 "%.1f ms some task waited for a core, the interface thread %.1f ms, %.0f ms "
                 "stolen, %ld page faults read from disk (%ld on the interface thread), in the "
                 "%.0f ms from the click to the cards\n",
                 before[1], loopAfter, pressureBefore.avg10, pressureAfter.avg10,
                 pressureAfter.totalMs - pressureBefore.totalMs, queued, stolen,
                 waitsAfter.processMajor - waitsBefore.processMajor,
                 waitsAfter.threadMajor - waitsBefore.threadMajor, openSeconds * 1e3);
    spin(500);
    probe->beginStep("tabs");
    // Twenty tabs, one after the other, brought into view first.
    QQuickItem *strip = find(QStringLiteral("tabStrip"));
    for (int index = 1; index <= 20 && strip; ++index) {
        QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        spin(50);
        const auto tabs = findAll([index](QQuickItem *item) {
            return item->objectName().startsWith(QStringLiteral("tab_")) &&
                   item->property("index").toInt() == index;
        });
        if (tabs.empty())
            break;
        hover(tabs.front());
        if (marks())
            probe->beginStep("tab" + std::to_string(index));
        const double clickedAt = bench::monotonicSeconds();
        press(tabs.front());
        if (marks())
            std::fprintf(stderr, "bench_app: mark tab %d clicked at %.4f s\n", index, clickedAt);
        spin(300);
    }
    // Back to the largest group, scrolled to its end as a hand on a wheel would.
    probe->beginStep("back");
    if (strip)
        QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, 0), Q_ARG(int, 4));
    spin(50);
    if (QQuickItem *large = find(QStringLiteral("tab_") + kLargeGroupName))
        click(large);
    spin(500);
    probe->beginStep("scroll");
    if (QQuickItem *view = grid()) {
        for (int step = 0; step < 2000 && !view->property("atYEnd").toBool(); ++step) {
            view->setProperty("contentY", view->property("contentY").toReal() + 120);
            spin(16);
        }
    }
    spin(500);
    figure("max_stall_ms", probe->longest(), "ms");
    figure("max_stall_busy_ms", probe->longestBusy(), "ms");
    // Where the longest stall was: the step, and when it ended (on the monotonic clock, the
    // clock of `perf record -k CLOCK_MONOTONIC`).
    std::fprintf(stderr, "bench_app: longest stall by step:");
    for (const StallProbe::Step &step : probe->steps())
        std::fprintf(stderr,
                     " %s %.1f ms (busy %.1f, ended at %.3f s, %ld+%ld reads from disk, %ld "
                     "waits)",
                     step.name.c_str(), step.longest, step.busy, step.endedAt, step.threadMajor,
                     step.processMajor - step.threadMajor, step.threadVoluntary);
    std::fprintf(stderr, "\n");
    probe.reset();
    if (stopsAt("stall") || m_scale)
        return;

    // The delay test of the largest group: from the press until the button is back.
    QQuickItem *fab = find(QStringLiteral("delayTestFab"));
    QQuickItem *button = find(QStringLiteral("delayTestButton"));
    if (!fab || !button) {
        missing("delay_test_1000_s", "no delay test button");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    click(button);
    if (!waitFor([fab] { return fab->property("running").toBool(); }, 10000) ||
        !waitFor([fab] { return !fab->property("running").toBool(); }, 300000)) {
        missing("delay_test_1000_s", "the test did not start or end");
        return;
    }
    figure("delay_test_1000_s", static_cast<double>(clock.nsecsElapsed()) / 1e9, "s");
    QTest::keyClick(mainWindow(), Qt::Key_Escape);
    spin(1000);
}

int Bench::run(Application &app)
{
    m_app = &app;
    if (!logIn(app))
        return 1;
    // The dashboard, a minute after start.
    spin(static_cast<int>(std::max<qint64>(0, 60000 - m_sinceStart.elapsed())));
    figure(m_scale ? "rss_mb" : "rss_dashboard_mb", residentMb(), "MB");
    reportMemory("at the dashboard");
    if (stopsAt("dashboard"))
        return 0;
    if (!m_scale)
        idleCpu("idle_cpu_visible_pct");
    proxies();
    if (stopsAt("stall") || m_scale)
        return 0;
    visitEveryPage();
    if (stopsAt("pages"))
        return 0;
    if (QQuickItem *home = find(QStringLiteral("rail_dashboard")))
        click(home);
    spin(2000);
    // Closed to the tray, as the window's close button does.
    mainWindow()->close();
    spin(2000);
    idleCpu("idle_cpu_hidden_pct");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A fresh home, and no keychain of the machine.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    // Nor the desktop's bus through the runtime folder's socket.
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    // As main() starts.
    HeapRelease::limitArenas(2);
    CommonPrint::installMessageHandler();
    SessionBus::preventAutolaunch();
    QApplication qtApp(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--figures"));
    if (at < 0 || at + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: bench_app [--scale] --figures FILE\n");
        return 2;
    }
    const bool scale = arguments.contains(QStringLiteral("--scale"));
    Bench bench(arguments[at + 1], scale);

    Listeners listeners(8);
    const std::vector<quint16> ports = listeners.startAll();
    if (ports.size() != 8) {
        std::fprintf(stderr, "bench_app: cannot listen on 127.0.0.1\n");
        return 1;
    }
    const QString subscriptionPath = home.filePath(QStringLiteral("subscription.yaml"));
    QFile file(subscriptionPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(subscription(ports, scale ? kScale : kUsual)) < 0)
        return 1;
    file.close();

    QProcess panel;
    panel.setProcessChannelMode(QProcess::MergedChannels);
    // A run that is killed takes the panel with it (the core ends by itself when the
    // application's connection to it drops).
    panel.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    panel.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tavrix-demo-panel"),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--subscription"),
                 subscriptionPath});
    QByteArray said;
    const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QString panelUrl;
    while (panelUrl.isEmpty() && panel.waitForReadyRead(10000)) {
        said += panel.readAll();
        panelUrl = listening.match(QString::fromUtf8(said)).captured(1);
    }
    if (panelUrl.isEmpty()) {
        std::fprintf(stderr, "bench_app: the demo panel did not start\n%s\n", said.constData());
        return 1;
    }

    if (!Application::loadAppConfig())
        return 1;
    std::optional<AppConfig> config = AppConfig::instance();
    config->apiBaseUrls = {panelUrl};
    AppConfig::setInstance(config);
    QApplication::setApplicationName(Application::appName());
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Drawn as main() draws it: in software on a machine without a graphics device.
    RendererChoice::applyForThisMachine();
    AppLocalizations::load(LocaleResolver::localeForSetting(std::nullopt));

    std::unique_ptr<TargetIconLoader> iconLoader;
    Application app;
    if (!app.acquireInstanceLock())
        return 1;
    IconFileCache::Options iconCacheOptions;
    iconCacheOptions.directory = home.filePath(QStringLiteral("icons"));
    iconLoader =
        std::make_unique<TargetIconLoader>(std::make_shared<IconFileCache>(iconCacheOptions));
    TargetIconLoader::setProcessInstance(iconLoader.get());
    AppNavigatorForeign::setInstance(app.navigator());
    SoftwareElevation::installIfSoftware(*app.engine());
    RootScreens::install(app);
    int code = 0;
    QObject::connect(&app, &Application::startFailed, &qtApp, [&code](int failed) {
        code = failed;
        QCoreApplication::exit(failed);
    });
    app.start();
    QTimer::singleShot(0, &app, [&] {
        code = bench.run(app);
        // Out as the system's quit request takes the application out: its shutdown stops the
        // core and removes the core's socket folder, then ends the event loop.
        QCoreApplication::postEvent(&qtApp, new QEvent(QEvent::Quit));
    });
    QApplication::exec();
    panel.kill();
    panel.waitForFinished(5000);
    if (stopsAt("dashboard") || stopsAt("pages")) {
        // The interface stays as it was at the stop (see the top); only the home goes.
        home.remove();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
