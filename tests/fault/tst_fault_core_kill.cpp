// The core killed (SIGKILL) while the application proxies through it: the application shows
// proxying stopped, requests to the dead core end with their defaults, and the user's restart
// of the core brings a core back that takes the profile and proxies again; a start soon after
// the kill shows the run as soon as the new core runs.
#include "common/async/timings.h"
#include "controller/app_controller.h"
#include "l10n/app_localizations.h"
#include "state/update_loop.h"
#include "support/app_fixture.h"
#include "support/app_run.h"
#include "support/run_task.h"
#include "support/scenario_main.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>

class TestFaultCoreKill : public QObject {
    Q_OBJECT

private slots:
    void killedCoreShowsStoppedAndComesBackOnRestart()
    {
        AppFixture app;
        app.start();
        GlobalState &state = app.state();
        QTRY_VERIFY_WITH_TIMEOUT(state.appState().isInit, 30000);
        AppController &controller = app.controller();
        runTask(controller.updateStatus(true));
        QTRY_VERIFY(state.appState().runTime.has_value());
        QVERIFY(state.isStart());

        const std::optional<apprun::CoreChild> core = apprun::coreChildOf(::getpid());
        QVERIFY(core);
        {
            // Requests to a dead core end at their limit: shortened while it is dead, so the
            // test does not wait; the live cores before and after keep the application's.
            Timings timings = Timings::current();
            timings.requestTimeout = std::chrono::milliseconds(1500);
            ScopedTimings shortLimits(timings);
            ::kill(static_cast<pid_t>(core->pid), SIGKILL);

            // Shown stopped at once; the stop itself ends once the dead core's requests have
            // yielded their defaults.
            QTRY_VERIFY_WITH_TIMEOUT(!state.appState().runTime.has_value(), 10000);
            QVERIFY(!state.isStart());
            QTRY_VERIFY_WITH_TIMEOUT(!state.updateLoop()->isActive(), 20000);
        }

        // The user restarts the core: a new one answers, takes the profile and proxies.
        const int setups = app.journal().count("setupConfig");
        runTask(controller.restartCore(), std::chrono::seconds(20));
        const std::optional<apprun::CoreChild> restarted = apprun::coreChildOf(::getpid());
        QVERIFY(restarted);
        QVERIFY(restarted->pid != core->pid);
        QVERIFY(app.journal().count("setupConfig") > setups);
        runTask(controller.updateStatus(true));
        QTRY_VERIFY(state.appState().runTime.has_value());
        QVERIFY(app.journal().count("startListener") >= 2);
        QVERIFY(app.clean());
    }

    // Start pressed on the dashboard while the stop that followed the kill still waits on the
    // dead core: the run shows as soon as the new core runs, not once the dead core's requests
    // have reached their limit.
    void startSoonAfterAKillShowsTheRunAtOnce()
    {
        // A limit no wait of this test comes near: whatever waits on it fails the test.
        Timings timings = Timings::current();
        timings.requestTimeout = std::chrono::seconds(120);
        ScopedTimings longLimits(timings);

        AppFixture app;
        app.startPanel();
        app.start();
        app.logInAsDemo();
        const QString ready =
            AppLocalizations::instance().messageForKey(QStringLiteral("serviceReady"));
        QVERIFY(app.startService());

        const std::optional<apprun::CoreChild> core = apprun::coreChildOf(::getpid());
        QVERIFY(core);
        ::kill(static_cast<pid_t>(core->pid), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(app.textOf(QStringLiteral("startText")), ready, 5000);

        QVERIFY(app.startService());
        const std::optional<apprun::CoreChild> restarted = apprun::coreChildOf(::getpid());
        QVERIFY(restarted && restarted->pid != core->pid);
        QVERIFY(app.clean());
    }
};

TAVRIX_SCENARIO_MAIN(TestFaultCoreKill)
#include "tst_fault_core_kill.moc"
