/*
 * Checks how WindowManager answers window events and setting changes. Rig joins the manager to
 * real state, cells, debouncer and Render, while controller operations and launch-at-login calls
 * are only recorded. The tests either call the handlers directly or attach a QWindow and change
 * it, then wait for the delayed work and compare the calls, the rendering state or the stored
 * settings. Delays come from scaled timings that have to be set before a Rig is built.
 */
#include "cells/config_cells.h"
#include "common/async/debouncer.h"
#include "common/async/timings.h"
#include "common/desktop/render.h"
#include "manager/recording_operations.h"
#include "manager/window_manager.h"
#include "state/state.h"
#include "support/run_task.h"
#include "window_ext/window_ext_manager.h"

#include <QWindow>
#include <QtTest>

#include <memory>

namespace {
// Counts the update requests that get past the render pause (installed before it, so it sees
// what the pause lets through).
class UpdateCounter : public QObject {
public:
    // Tests set this back to 0 before each measurement, so requests from earlier steps are not
    // counted.
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++count;
        // The base implementation returns false, so the counted event still goes on to the window.
        return QObject::eventFilter(watched, event);
    }
};

// Holds everything a WindowManager needs for one test. The manager gets references and raw
// pointers into this object, so the rig has to stay in place and outlive it.
struct Rig {
    Rig()
    {
        // Qt runs the filter installed last first, so Render's filter, added on the next line, can
        // swallow a request before the counter sees it.
        window.installEventFilter(&counter);
        render = std::make_unique<Render>(&window, Timings::current().renderPause);
        cells = std::make_unique<ConfigCells>(state);
        manager = std::make_unique<WindowManager>(
            WindowManager::Services{
                .state = state,
                .config = *cells,
                .operations = operations,
                .debouncer = debouncer,
                .render = render.get(),
                .windowExt = &windowExt,
            },
            WindowManager::Seams{
                .updateAutoLaunch = [this](bool enabled) { autoLaunchCalls.append(enabled); },
            });
    }

    // Rendering as the toggle left it: "on", "pausing" or "paused".
    QString rendering() const
    {
        // A pause in force is asked for first; only without one does a pending pause count as
        // "pausing".
        if (render->isPaused())
            return QStringLiteral("paused");
        return render->isPausePending() ? QStringLiteral("pausing") : QStringLiteral("on");
    }

    void waitToggle() const
    {
        // QVERIFY returns from this helper only: on a timeout the test is marked as failed, but
        // the caller carries on with its next line.
        QVERIFY(QTest::qWaitFor([this] { return !manager->isRenderTogglePending(); }, 10000));
    }

    // Members are destroyed in reverse order, so the manager, declared last, goes before the
    // state, cells, render and call list that it or its callback refers to. Keep it last.
    GlobalState state;
    std::unique_ptr<ConfigCells> cells;
    RecordingOperations operations;
    Debouncer debouncer;
    WindowExtManager windowExt;
    QWindow window;
    UpdateCounter counter;
    std::unique_ptr<Render> render;
    QList<bool> autoLaunchCalls;
    std::unique_ptr<WindowManager> manager;
};
} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
private slots:
    // The Rig constructor reads Timings::current().renderPause, so the short timings must exist
    // before any test body runs.
    void init() { m_timings = std::make_unique<ScopedTimings>(Timings{}.scaled(0.02)); }
    void cleanup() { m_timings.reset(); }

    // The lifecycle: which events pause frames and the update loop, and which bring them back.
    void lifecycle_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("rendering");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("blur, then focus within the delay: rendering stays on")
            << QStringList{"blur", "focus"} << true << QStringLiteral("on") << QStringList{};
        // The toggle has settled by the time of the check, but the pause it asked for is still
        // waiting: "pausing", not yet "paused".
        QTest::newRow("blur alone: frames pause after the throttle")
            << QStringList{"blur"} << true << QStringLiteral("pausing") << QStringList{};
        QTest::newRow("minimise: saved, loop stopped, frames pause")
            << QStringList{"minimize"} << true << QStringLiteral("pausing")
            << QStringList{"savePreferencesDebounce", "stopUpdateTasks"};
        QTest::newRow("restore while proxying: loop restarted")
            << QStringList{"minimize", "restore"} << true << QStringLiteral("on")
            << QStringList{"savePreferencesDebounce", "stopUpdateTasks", "startUpdateTasks"};
        // The state was never started here, so restoring brings frames back but adds no
        // startUpdateTasks.
        QTest::newRow("restore while stopped: no loop")
            << QStringList{"minimize", "restore"} << false << QStringLiteral("on")
            << QStringList{"savePreferencesDebounce", "stopUpdateTasks"};
        QTest::newRow("focus after blur never restarts the loop")
            << QStringList{"blur", "focus"} << true << QStringLiteral("on") << QStringList{};
    }

    void lifecycle()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, running);
        QFETCH(QString, rendering);
        QFETCH(QStringList, calls);

        Rig rig;
        // An empty task list is enough to put the state into its running condition; the rows need
        // nothing from the loop itself.
        if (running)
            runTask(rig.state.handleStart(std::vector<UpdateLoop::Task>{}));
        // The events follow one another without a return to the event loop, so a focus after a
        // blur falls within the toggle's delay.
        for (const QString &event : events) {
            if (event == QLatin1String("blur"))
                rig.manager->onWindowBlur();
            else if (event == QLatin1String("focus"))
                rig.manager->onWindowFocus();
            else if (event == QLatin1String("minimize"))
                rig.manager->onWindowMinimize();
            else if (event == QLatin1String("restore"))
                rig.manager->onWindowRestore();
        }
        rig.waitToggle();
        QCOMPARE(rig.rendering(), rendering);
        QCOMPARE(rig.operations.calls, calls);
        // Ends the loop that handleStart began in the running rows, before the rig is destroyed.
        rig.state.stopUpdateTasks();
    }

    // With frames paused a window out of sight (this one is never shown) draws nothing; the
    // first focus lets its update requests through again.
    void pausedWindowOutOfSightDrawsNothing()
    {
        Rig rig;
        rig.manager->onWindowBlur();
        QVERIFY(QTest::qWaitFor([&] { return rig.render->isPaused(); }, 10000));
        rig.counter.count = 0;
        const auto requestFrames = [&rig] {
            for (int i = 0; i < 3; ++i) {
                // postEvent takes ownership, so the event has to come from new. Each one is
                // processed before the next is posted, which gives three separate deliveries.
                QCoreApplication::postEvent(&rig.window, new QEvent(QEvent::UpdateRequest));
                QCoreApplication::processEvents();
            }
        };
        requestFrames();
        QCOMPARE(rig.counter.count, 0);

        rig.manager->onWindowFocus();
        rig.waitToggle();
        QVERIFY(!rig.render->isPaused());
        rig.counter.count = 0;
        requestFrames();
        QCOMPARE(rig.counter.count, 3);
    }

    // Moves and resizes of the attached window are stored in the window settings, the last
    // reading winning; minimising and restoring the window itself reach the handlers.
    void windowEventsReachTheSettings()
    {
        Rig rig;
        rig.manager->attach(&rig.window);
        rig.window.setGeometry(40, 50, 800, 640);
        rig.window.setPosition(100, 120);
        // 120 is the top of the second move, so the wait passes over the earlier 50. The later
        // move leaves the size alone, which is why 800 by 640 from setGeometry must still be
        // stored.
        QVERIFY(QTest::qWaitFor([&] { return rig.cells->windowSetting()->value().top == 120.0; },
                                10000));
        const WindowProps props = rig.cells->windowSetting()->value();
        QCOMPARE(props.left, std::optional<double>(100));
        QCOMPARE(props.width, 800.0);
        QCOMPARE(props.height, 640.0);

        // Maximising adds no call. Leaving the minimised state does not either, because the state
        // was never started and there is no loop to restart.
        rig.window.setWindowStates(Qt::WindowMaximized);
        rig.window.setWindowStates(Qt::WindowMinimized);
        rig.window.setWindowStates(Qt::WindowNoState);
        QCOMPARE(rig.operations.calls, (QStringList{"savePreferencesDebounce", "stopUpdateTasks"}));
    }

    // The close button hides (through the controller's back-or-exit), the system's quit request
    // runs the full exit.
    void closeHidesAndQuitExits()
    {
        Rig rig;
        rig.manager->onWindowClose();
        rig.windowExt.handleMethodCall(QStringLiteral("shouldTerminate"));
        QCOMPARE(rig.operations.calls, (QStringList{"handleBackOrExit", "handleExit"}));
    }

    // Turning launch at login on and off within the debounce gives one call with the final
    // value; a change of the delayed-launch switch while it is on applies it at once.
    void launchAtLoginFollowsTheSetting()
    {
        Rig rig;
        const auto setAutoLaunch = [&](bool on) {
            rig.cells->appSetting()->update([on](AppSettingProps props) {
                props.autoLaunch = on;
                return props;
            });
        };
        setAutoLaunch(true);
        setAutoLaunch(false);
        // Four debounce periods leave time for a wrong second call to arrive, which waiting for
        // the first call would miss.
        QTest::qWait(4 * Timings::current().debounce.count());
        QCOMPARE(rig.autoLaunchCalls, QList<bool>{false});

        setAutoLaunch(true);
        // The debounced call has to be recorded before the next change; otherwise the list below
        // would not tell the two apart.
        QVERIFY(QTest::qWaitFor([&] { return rig.autoLaunchCalls.size() == 2; }, 10000));
        rig.cells->appSetting()->update([](AppSettingProps props) {
            props.smartDelayLaunch = !props.smartDelayLaunch;
            return props;
        });
        // Compared without a wait, since this change skips the debounce. The callback gets the
        // launch value, not the switch, so true appears twice.
        QCOMPARE(rig.autoLaunchCalls, (QList<bool>{false, true, true}));
    }

private:
    std::unique_ptr<ScopedTimings> m_timings;
};

QTEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"
