#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/debouncer.h"
#include "common/async/timings.h"
#include "manager/app_state_manager.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "state/state.h"

#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

class TestDashboardRefresh : public QObject {
    Q_OBJECT

    std::optional<ScopedTimings> m_timings;
    std::unique_ptr<GlobalState> m_state;
    std::unique_ptr<AppStateCells> m_app;
    std::unique_ptr<ConfigCells> m_config;
    std::unique_ptr<ViewState> m_view;
    std::unique_ptr<Debouncer> m_debouncer;
    std::unique_ptr<DashboardRefreshManager> m_refresh;
    std::unique_ptr<DetectionState> m_detection;
    std::unique_ptr<AppStateManager> m_manager;
    // What the manager did through its seams.
    QStringList m_calls;
    std::optional<bool> m_windowVisible = true;
    int m_checks = 0;
    // DNS runs: how many run at once, the most ever, and how long each takes.
    int m_dnsRunning = 0;
    int m_dnsMostAtOnce = 0;
    std::chrono::milliseconds m_dnsTakes{0};

    QCoro::Task<> runDns(bool restore)
    {
        m_calls << (restore ? QStringLiteral("dns restore") : QStringLiteral("dns add"));
        ++m_dnsRunning;
        m_dnsMostAtOnce = std::max(m_dnsMostAtOnce, m_dnsRunning);
        if (m_dnsTakes.count() > 0)
            co_await QCoro::sleepFor(m_dnsTakes);
        --m_dnsRunning;
    }

    void buildManager()
    {
        m_manager = std::make_unique<AppStateManager>(
            AppStateManager::Services{*m_state, *m_app, *m_view, *m_refresh, *m_detection},
            AppStateManager::Seams{
                .savePreferences = [this] { m_calls << QStringLiteral("save"); },
                .updateDns = [this](bool restore) { return runDns(restore); },
                .updateWindowBrightness =
                    [this](Brightness b) {
                        m_calls << (b == Brightness::dark ? QStringLiteral("window dark")
                                                          : QStringLiteral("window light"));
                    },
                .updateBrightness = {},
                .renderPause = [this] { m_calls << QStringLiteral("pause"); },
                .renderActive = [this] { m_calls << QStringLiteral("active"); },
                .windowVisible = [this] { return m_windowVisible; },
            });
    }

private slots:
    void initTestCase()
    {
        Timings fast = Timings{}.scaled(0.01);
        fast.dashboardTick = 10ms;
        fast.dashboardStart = 40ms;
        m_timings.emplace(fast);
    }

    void init()
    {
        m_calls.clear();
        m_windowVisible = true;
        m_checks = 0;
        m_dnsRunning = 0;
        m_dnsMostAtOnce = 0;
        m_dnsTakes = std::chrono::milliseconds(0);
        m_state = std::make_unique<GlobalState>();
        AppState app;
        app.isInit = true;
        m_state->setAppState(app);
        m_app = std::make_unique<AppStateCells>(*m_state);
        m_config = std::make_unique<ConfigCells>(*m_state);
        m_view = std::make_unique<ViewState>(*m_state, *m_app, *m_config, [] { return true; });
        m_debouncer = std::make_unique<Debouncer>();
        m_refresh = std::make_unique<DashboardRefreshManager>();
        m_detection = std::make_unique<DetectionState>(
            *m_state, *m_debouncer,
            DetectionState::Seams{
                .checkIp = {},
                .checkIpDomestic =
                    [this](std::shared_ptr<CancelToken>) -> QCoro::Task<Result<IpInfo>> {
                    ++m_checks;
                    co_return Result<IpInfo>::success(IpInfo{"198.51.100.7", "NL"});
                },
                .failureText = {}});
        buildManager();
    }

    void cleanup()
    {
        m_manager.reset();
        m_detection.reset();
        m_refresh.reset();
        m_debouncer.reset();
        m_view.reset();
        m_config.reset();
        m_app.reset();
        m_state.reset();
    }

    // Five counted ticks give 5, 2 and 1; a new start counts from 0 again while the
    // counters keep their values; ticks that do not count are dropped.
    void tickerCounts()
    {
        DashboardRefreshManager ticker;
        bool active = true;
        int stopAt = 5;
        ticker.setActivityTest([&active] { return active; });
        // Stopped from the tick itself, so no further tick slips in before the check.
        connect(&ticker, &DashboardRefreshManager::tick1sChanged, &ticker, [&] {
            if (ticker.tick1s() == stopAt)
                ticker.stop();
        });
        ticker.start();
        ticker.start(); // idempotent
        QTRY_VERIFY(!ticker.isRunning());
        QCOMPARE(ticker.tick1s(), 5);
        QCOMPARE(ticker.tick2s(), 2);
        QCOMPARE(ticker.tick5s(), 1);
        QCOMPARE(ticker.tickCount(), 5);

        stopAt = 7;
        ticker.start();
        QCOMPARE(ticker.tickCount(), 0);
        QTRY_VERIFY(!ticker.isRunning());
        // Counted ticks 1 and 2 of the new start: the 2-second counter moved once more.
        QCOMPARE(ticker.tick1s(), 7);
        QCOMPARE(ticker.tick2s(), 3);
        QCOMPARE(ticker.tick5s(), 1);

        active = false;
        ticker.start();
        QTest::qWait(60);
        QCOMPARE(ticker.tick1s(), 7);
        QCOMPARE(ticker.tickCount(), 0);
        ticker.stop();
        ticker.stop();
    }

    // The ticker starts once the dashboard has stayed in view for the start delay: leaving
    // before never starts it, and leaving afterwards stops it.
    void tickerFollowsTheDashboard()
    {
        m_manager->firstFrameDrawn();
        QVERIFY(m_manager->isDashboardRefreshPending());
        m_app->currentPageLabel()->setValue(PageLabel::shop);
        QVERIFY(!m_manager->isDashboardRefreshPending());
        QTest::qWait(80);
        QVERIFY(!m_refresh->isRunning());

        m_app->currentPageLabel()->setValue(PageLabel::dashboard);
        QTRY_VERIFY(m_refresh->isRunning());
        QVERIFY(m_manager->isDashboardRefreshActive());
        QTRY_VERIFY(m_refresh->tick1s() > 0);

        // A hidden window: every tick is dropped until the next evaluation stops the ticker.
        m_windowVisible = false;
        const int counted = m_refresh->tick1s();
        QTest::qWait(50);
        QCOMPARE(m_refresh->tick1s(), counted);
        QVERIFY(m_refresh->isRunning());
        m_manager->handleLifecycle(AppLifecycle::resumed);
        QVERIFY(!m_refresh->isRunning());
        QVERIFY(!m_manager->isDashboardRefreshActive());
    }

    void lifecycle_data()
    {
        QTest::addColumn<AppLifecycle>("state");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("loopActive");
        QTest::addColumn<bool>("dashboardVisible");
        const QStringList pause{QStringLiteral("save"), QStringLiteral("pause")};
        const QStringList active{QStringLiteral("active")};
        QTest::newRow("inactive") << AppLifecycle::inactive << true << pause << false << false;
        QTest::newRow("paused") << AppLifecycle::paused << true << pause << false << false;
        QTest::newRow("resumed, running")
            << AppLifecycle::resumed << true << active << true << true;
        QTest::newRow("resumed, stopped")
            << AppLifecycle::resumed << false << active << false << true;
        QTest::newRow("hidden") << AppLifecycle::hidden << true << active << false << false;
        QTest::newRow("detached") << AppLifecycle::detached << true << active << false << false;
    }

    void lifecycle()
    {
        QFETCH(AppLifecycle, state);
        QFETCH(bool, running);
        QFETCH(QStringList, calls);
        QFETCH(bool, loopActive);
        QFETCH(bool, dashboardVisible);
        GlobalState::CoreListener listener{[]() -> QCoro::Task<> { co_return; },
                                           []() -> QCoro::Task<> { co_return; }};
        m_state->setCoreListener(listener);
        const std::vector<UpdateLoop::Task> tasks{[]() -> QCoro::Task<> { co_return; }};
        if (running) {
            m_state->startUpdateTasks(tasks);
            bool done = false;
            [](GlobalState &state, bool &flag) -> QCoro::Task<> {
                co_await state.handleStart();
                flag = true;
            }(*m_state, done);
            QTRY_VERIFY(done);
        }
        m_state->stopUpdateTasks();
        QTRY_VERIFY(!m_state->updateLoop()->isActive());
        m_calls.clear();
        m_manager->handleLifecycle(state);
        QCOMPARE(m_calls, calls);
        QCOMPARE(m_state->updateLoop()->isActive(), loopActive);
        QCOMPARE(m_manager->dashboardVisible(), dashboardVisible);
        m_state->stopUpdateTasks();
    }

    // Becoming inactive asks for a check after the frame when the card holds an error;
    // the ticker's start asks too, and a bump of the check counter always does.
    void ipChecksAsked()
    {
        m_detection->setState(
            {.isLoading = false, .ipInfo = {}, .errorMessage = QStringLiteral("x")});
        m_manager->handleLifecycle(AppLifecycle::inactive);
        // The dashboard is the page: the check goes out once the debounce is over.
        QTRY_COMPARE(m_checks, 1);
        QVERIFY(m_detection->hasIpInfo());

        m_app->checkIpNum()->setValue(m_app->checkIpNum()->value() + 1);
        QTRY_COMPARE(m_checks, 1); // stopped with an address shown: nothing to ask
        m_detection->manualRefresh();
        QTRY_COMPARE(m_checks, 2);
    }

    // The extra DNS resolver follows TUN while the setting is on; the window takes the
    // effective brightness, once per change and at once when the manager is built.
    void dnsAndBrightness()
    {
        QCOMPARE(m_calls, QStringList{QStringLiteral("window light")});
        NetworkProps network = m_config->networkSetting()->value();
        network.autoSetSystemDns = true;
        m_config->networkSetting()->setValue(network);
        m_app->realTunEnable()->setValue(true);
        m_app->runTime()->setValue(1000);
        QTRY_VERIFY(m_calls.contains(QStringLiteral("dns add")));
        m_calls.clear();
        m_app->realTunEnable()->setValue(false);
        QTRY_COMPARE(m_calls, QStringList{QStringLiteral("dns restore")});

        m_calls.clear();
        m_app->systemBrightness()->setValue(Brightness::dark);
        ThemeProps theme = m_config->themeSetting()->value();
        theme.themeMode = ThemeMode::system;
        m_config->themeSetting()->setValue(theme);
        QCOMPARE(m_calls, QStringList{QStringLiteral("window dark")});
    }

    // Quick changes of the pair never run the tool twice at once, and the last change is
    // the one left in force.
    void dnsRunsOneAtATime()
    {
        NetworkProps network = m_config->networkSetting()->value();
        network.autoSetSystemDns = true;
        m_config->networkSetting()->setValue(network);
        m_app->runTime()->setValue(1000);
        m_dnsTakes = std::chrono::milliseconds(30);
        m_calls.clear();
        m_app->realTunEnable()->setValue(true);
        m_app->realTunEnable()->setValue(false);
        m_app->realTunEnable()->setValue(true);
        m_app->realTunEnable()->setValue(false);
        QTRY_COMPARE(m_calls.size(), 2);
        QTest::qWait(80);
        QCOMPARE(m_calls, (QStringList{QStringLiteral("dns add"), QStringLiteral("dns restore")}));
        QCOMPARE(m_dnsMostAtOnce, 1);
    }
};

QTEST_GUILESS_MAIN(TestDashboardRefresh)
#include "tst_dashboard_refresh.moc"
