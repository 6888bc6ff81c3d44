// The proxies screen at scale, over the application's own services (cells, controller, core
// link) and the stand-in core: 10,000 proxies in 200 groups (the first holds 1,000, each other
// one 50) whose servers are loopback listeners on a thread of their own. Each run loads the
// screen's types in the background in a fresh engine and window, as the application's home
// does (BENCH_PRELOAD=0 leaves them to the opening), opens the screen, switches to twenty
// groups it has not shown yet, then scrolls the 1,000-proxy group to its end as a hand on a
// wheel would; a probe notes the longest the interface thread kept its event loop from a 5 ms
// timer (beyond its 5 ms) and the most CPU time it spent between two ticks ("busy"). Then the
// 1,000-proxy group is delay-tested, from the button's press to the end of the test, and the
// page is closed. Prints every run, then each figure's median over the runs with its spread
// (lowest and highest): the longest stall while the types loaded, open, tabs, scroll and max
// stall_ms and busy_ms, delay_test_1000_s and the longest stall during the test, how long a
// new tab took to show its page, and the resident memory before the page opened, with the
// page open after the tabs and the scroll, and once it has closed (after a garbage collection
// and the heap's trim, as the application does at rest).
// The window draws the way the application chooses for the machine (in software where there is
// no graphics device). Run it in the optimised build under xvfb-run, from a QtTest main
// (BENCH_RUNS, default 5, sets the number of runs).

#include "common/async/timings.h"
#include "common/desktop/renderer_choice.h"
#include "common/platform/heap_release.h"
#include "controller/proxy_groups.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "loopback_listeners.h"
#include "stall_probe.h"
#include "support/core_screens_rig.h"
#include "views/proxies/proxies_view_model.h"
#include "widgets/style/software_elevation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesPlugin)

namespace {

constexpr int kProxies = 10000;
constexpr int kGroups = 200;
constexpr int kLargeGroup = 1000;
constexpr int kPerGroup = 50;
constexpr int kListeners = 8;
constexpr int kTabs = 20;

std::string proxyName(int i)
{
    return "node " + std::to_string(i + 1);
}

Json subscription(const std::vector<quint16> &ports)
{
    Json proxies = Json::array();
    for (int i = 0; i < kProxies; ++i) {
        proxies.push_back({{"name", proxyName(i)},
                           {"type", "ss"},
                           {"server", "127.0.0.1"},
                           {"port", ports[static_cast<std::size_t>(i) % ports.size()]}});
    }
    Json groups = Json::array();
    for (int g = 0; g < kGroups; ++g) {
        Json members = Json::array();
        if (g == 0) {
            for (int i = 0; i < kLargeGroup; ++i)
                members.push_back(proxyName(i));
        } else {
            for (int k = 0; k < kPerGroup; ++k)
                members.push_back(
                    proxyName(kLargeGroup + ((g - 1) * kPerGroup + k) % (kProxies - kLargeGroup)));
        }
        groups.push_back(
            {{"name", g == 0 ? std::string("Bench 1000") : "Group " + std::to_string(g + 1)},
             {"type", "select"},
             {"hidden", false},
             {"proxies", members}});
    }
    return Json{{"proxies", proxies}, {"proxy-groups", groups}, {"rules", {"MATCH,DIRECT"}}};
}

using bench::residentMb;
using bench::spin;
using bench::StallProbe;
using bench::waitFor;

QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Phase {
    double stall = 0;
    double busy = 0;
    double own = 0;
};

Phase finish(std::optional<StallProbe> &probe)
{
    Phase phase{probe->longest(), probe->longestBusy(), probe->longestOwn()};
    probe.reset();
    return phase;
}

} // namespace

class BenchProxies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
        qputenv("TAVRIX_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    }

    void proxiesAtScale()
    {
        const int runs = qEnvironmentVariableIsSet("BENCH_RUNS")
                             ? std::max(1, qEnvironmentVariableIntValue("BENCH_RUNS"))
                             : 5;
        Listeners listeners(kListeners);
        const std::vector<quint16> ports = listeners.startAll();
        QCOMPARE(static_cast<int>(ports.size()), kListeners);
        CoreScreensRig a;
        a.profile = subscription(ports);
        a.start();
        runToEnd(a.rig->controller.groups().updateGroups());
        QTRY_VERIFY_WITH_TIMEOUT(a.app()->groups()->value().size() >= kGroups, 30000);

        std::map<std::string, std::vector<double>> figures;
        for (int run = 0; run < runs; ++run) {
            QQmlApplicationEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            SoftwareElevation::installIfSoftware(engine);
            // The window first, loaded as the application loads its own (so the engine
            // builds in the background through the window's incubation controller) and in the
            // theme's colours, then the page in it, as a push of the page would.
            engine.loadData(R"(
                import QtQuick
                import Tavrix.Widgets
                Window {
                    width: 1280; height: 800
                    color: Theme.colors.surface
                    Item {
                        anchors.fill: parent
                        Loader { objectName: "host"; anchors.fill: parent }
                        OverlayHost {}
                    }
                })",
                            QUrl(QStringLiteral("qrc:/bench_proxies.qml")));
            QVERIFY(!engine.rootObjects().isEmpty());
            std::unique_ptr<QObject> root(engine.rootObjects().constLast());
            auto *window = qobject_cast<QQuickWindow *>(root.get());
            QVERIFY(window);
            QVERIFY(engine.incubationController());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            spin(300);
            QQuickItem *host = findVisible(window->contentItem(), QStringLiteral("host"));
            QVERIFY(host);

            // The screen's types load in the background as the application's home loads them
            // (BENCH_PRELOAD=0 leaves them to the opening).
            const QUrl pageUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Proxies/ProxiesView.qml"));
            std::unique_ptr<QQmlComponent> types;
            if (!qEnvironmentVariableIsSet("BENCH_PRELOAD") ||
                qEnvironmentVariableIntValue("BENCH_PRELOAD") != 0) {
                std::optional<StallProbe> loading(std::in_place);
                types =
                    std::make_unique<QQmlComponent>(&engine, pageUrl, QQmlComponent::Asynchronous);
                QVERIFY(waitFor([&types] { return !types->isLoading(); }, 30000));
                QVERIFY2(types->isReady(), qPrintable(types->errorString()));
                const Phase loaded = finish(loading);
                figures["0 preload_stall_ms"].push_back(loaded.stall);
                figures["0 preload_own_ms"].push_back(loaded.own);
                spin(300);
            }
            const double rssBefore = residentMb();

            // Opening: from the page's creation until its first cards have been on screen
            // for half a second.
            std::optional<StallProbe> probe(std::in_place);
            host->setProperty("source", pageUrl);
            QVERIFY(host->property("item").value<QQuickItem *>());
            QVERIFY(waitFor(
                [window] {
                    return findVisible(window->contentItem(), QStringLiteral("proxyCard"));
                },
                30000));
            spin(500);
            const Phase opened = finish(probe);

            QQuickItem *page = findVisible(window->contentItem(), QStringLiteral("proxiesView"));
            auto *vm = page->property("viewModel").value<ProxiesViewModel *>();
            QVERIFY(vm);
            // Twenty tabs not shown before, one after the other, as taps on the strip would;
            // each waits until its page is on screen ("ready"), then 300 ms.
            probe.emplace();
            std::vector<double> ready;
            for (int index = 1; index <= kTabs; ++index) {
                const QString pageName = QStringLiteral("page_") + vm->tabs()->nameAt(index);
                QElapsedTimer shown;
                shown.start();
                vm->selectTab(index);
                QVERIFY(waitFor(
                    [window, &pageName] {
                        return findVisible(window->contentItem(), pageName) != nullptr;
                    },
                    10000));
                ready.push_back(static_cast<double>(shown.nsecsElapsed()) / 1e6);
                spin(300);
            }
            const Phase switched = finish(probe);

            // Back to the largest group, scrolled to its end.
            vm->selectTab(0);
            spin(500);
            probe.emplace();
            QQuickItem *grid = findVisible(window->contentItem(), QStringLiteral("proxyGrid"));
            QVERIFY(grid);
            for (int step = 0; step < 2000 && !grid->property("atYEnd").toBool(); ++step) {
                grid->setProperty("contentY", grid->property("contentY").toReal() + 120);
                spin(16);
            }
            spin(500);
            const Phase scrolled = finish(probe);
            const double rssOpen = residentMb();

            // The delay test of the largest group, from the press until it has ended.
            probe.emplace();
            QElapsedTimer clock;
            clock.start();
            vm->delayTestCurrentGroup();
            QVERIFY(vm->testing());
            QVERIFY(waitFor([vm] { return !vm->testing(); }, 300000));
            const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            const Phase tested = finish(probe);

            // Closed, and at rest.
            host->setProperty("source", QUrl());
            spin(500);
            engine.collectGarbage();
            spin(100);
            HeapRelease::trim();
            const double rssClosed = residentMb();

            std::printf("run %d: open %.1f ms (own %.1f, busy %.1f), tabs %.1f ms (own %.1f, busy "
                        "%.1f, page on screen after %.1f ms), scroll %.1f ms (own %.1f, busy "
                        "%.1f), delay test %.2f s (stall %.1f ms, own %.1f, busy %.1f), rss %.1f "
                        "/ %.1f / %.1f MB\n",
                        run + 1, opened.stall, opened.own, opened.busy, switched.stall,
                        switched.own, switched.busy, median(ready), scrolled.stall, scrolled.own,
                        scrolled.busy, seconds, tested.stall, tested.own, tested.busy, rssBefore,
                        rssOpen, rssClosed);
            std::fflush(stdout);
            const auto add = [&figures](const std::string &key, const Phase &phase) {
                figures[key + "_stall_ms"].push_back(phase.stall);
                figures[key + "_own_ms"].push_back(phase.own);
                figures[key + "_busy_ms"].push_back(phase.busy);
            };
            add("1 open", opened);
            add("2 tabs", switched);
            figures["3 tab_page_shown_ms"].push_back(median(ready));
            add("4 scroll", scrolled);
            add("5 max", Phase{std::max({opened.stall, switched.stall, scrolled.stall}),
                               std::max({opened.busy, switched.busy, scrolled.busy}),
                               std::max({opened.own, switched.own, scrolled.own})});
            figures["6 delay_test_1000_s"].push_back(seconds);
            add("7 delay_test", tested);
            figures["8 rss_before_mb"].push_back(rssBefore);
            figures["9 rss_open_mb"].push_back(rssOpen);
            figures["a rss_closed_mb"].push_back(rssClosed);
            root.reset();
            spin(200);
        }
        // The keys sort in print order (a phase's figures by name); the figure's name follows
        // the first space.
        for (const auto &[key, values] : figures) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            std::printf("%s %.2f (%.2f-%.2f)\n", key.substr(2).c_str(), median(values), *low,
                        *high);
        }
        std::printf("(medians of %d runs, lowest-highest in brackets)\n", runs);
    }
};

int main(int argc, char *argv[])
{
    // The allocator as the application sets it up.
    HeapRelease::limitArenas(2);
    QGuiApplication app(argc, argv);
    // Drawn as the application draws on this machine.
    RendererChoice::applyForThisMachine();
    // A run of five takes a few minutes.
    qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    BenchProxies bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_proxies.moc"
