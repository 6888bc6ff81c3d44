#include "common/async/timings.h"
#include "common/desktop/tray_menu_model.h"
#include "common/log_capture.h"
#include "common/platform/process_command_runner.h"
#include "controller/mode_operations.h"
#include "controller/profile_selection.h"
#include "controller/system_refresh.h"
#include "controller/wakelock_keeper.h"
#include "manager/controller_operations.h"
#include "manager/proxy_manager.h"
#include "manager/tray_manager.h"
#include "operations_rig.h"
#include "proxy/system_proxy.h"
#include "support/run_task.h"
#include "support/standin_home.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// The one profile is also the current one. Tests that read profiles.front() need it, both because
// the list must not be empty and because choosing a group or proxy is stored on the current
// profile.
Config withProfile()
{
    Config config;
    Profile profile;
    profile.id = QStringLiteral("p1");
    profile.label = QStringLiteral("p1");
    config.profiles = {profile};
    config.currentProfileId = profile.id;
    return config;
}

// Leaves the profile list as Config makes it, so tests built on this look at the two switches and
// never at profiles.front().
Config withSwitches(bool systemProxy, bool tun)
{
    Config config;
    config.networkProps.systemProxy = systemProxy;
    config.patchClashConfig.tun.enable = tun;
    return config;
}

// Sets the kind alone. ChangeMode also needs mode, and SelectProxy needs group and proxy, which
// the caller fills in before clicking.
TrayAction action(TrayAction::Kind kind)
{
    TrayAction out;
    out.kind = kind;
    return out;
}

// The tray menu as the application answers it: the tray manager over the controller's
// operations.
struct TrayMenu {
    explicit TrayMenu(OperationsRig &rig)
        : operations(*rig.controller, rig.platform, rig.core, rig.state)
        , manager(*rig.view.trayState(), operations, nullptr, nullptr)
    {
    }
    // Calls the click handler directly, so the route from item to operation is tested without a
    // native menu.
    void click(const TrayAction &item) { manager.onTrayMenuItemClick(item); }

    // Must stay declared before manager: members are built in declaration order, and manager's
    // constructor is handed operations.
    ControllerOperations operations;
    TrayManager manager;
};

} // namespace

// Each test builds its own rig, so no config or platform record carries over from one to the next.
// A slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
class TestModeOperations : public QObject {
    Q_OBJECT
private slots:
    // Shrinks the delays to a fiftieth, so a 500 ms wait would take 10 ms. Tests that measure time
    // read Timings::current() instead of a literal, which keeps them right if the factor changes.
    void initTestCase() { Timings::setCurrent(Timings{}.scaled(0.02)); }

    // The hot key's cycle stores the next mode and nothing else.
    void modeCycle_data()
    {
        QTest::addColumn<Mode>("from");
        QTest::addColumn<Mode>("to");
        // The three rows close the ring: three presses from rule pass global and direct and end at
        // rule again.
        QTest::newRow("rule") << Mode::rule << Mode::global;
        QTest::newRow("global") << Mode::global << Mode::direct;
        QTest::newRow("direct") << Mode::direct << Mode::rule;
    }
    void modeCycle()
    {
        QFETCH(Mode, from);
        QFETCH(Mode, to);
        Config config = withProfile();
        config.patchClashConfig.mode = from;
        OperationsRig rig(config);
        // Made before the call, since it has to be listening when the line is logged.
        LogCapture log;
        rig.controller->modes().updateMode();
        // The mode is read both from the config cell and through the state, so a write that
        // reached just one of them would fail.
        QCOMPARE(rig.config.patchClashConfig()->value().mode, to);
        QCOMPARE(rig.state.config().patchClashConfig.mode, to);
        QVERIFY(log.contains(QStringLiteral("[OutboundMode] hotkey cycle -> ") +
                             QString::fromLatin1(enumName(to))));
        // Cycling never picks the current group nor asks for an IP check.
        QCOMPARE(rig.state.config().profiles.front().currentGroupName, std::nullopt);
        // Waits three debounce periods before expecting zero. Comparing at once would also pass if
        // a check had been scheduled and was still waiting.
        QTest::qWait(Timings::current().debounce.count() * 3);
        QCOMPARE(rig.app.checkIpNum()->value(), 0);
    }

    // The user's choice: stored and logged, global also makes GLOBAL the current group,
    // and the public IP is checked again, also when the mode was already chosen.
    void changeMode_data()
    {
        QTest::addColumn<Mode>("from");
        QTest::addColumn<Mode>("to");
        QTest::addColumn<std::optional<QString>>("currentGroup");
        QTest::newRow("to global")
            << Mode::rule << Mode::global << std::optional<QString>(QStringLiteral("GLOBAL"));
        // An empty optional means currentGroupName stays unset, as withProfile left it; GLOBAL is
        // expected for the global mode alone.
        QTest::newRow("to direct") << Mode::rule << Mode::direct << std::optional<QString>();
        QTest::newRow("same again") << Mode::rule << Mode::rule << std::optional<QString>();
    }
    void changeMode()
    {
        QFETCH(Mode, from);
        QFETCH(Mode, to);
        QFETCH(std::optional<QString>, currentGroup);
        Config config = withProfile();
        config.patchClashConfig.mode = from;
        OperationsRig rig(config);
        LogCapture log;
        rig.controller->modes().changeMode(to);
        const QString name = QString::fromLatin1(enumName(to));
        QVERIFY(log.contains(QStringLiteral("[OutboundMode] user selected ") + name +
                             QStringLiteral(" (kernel JSON mode: ") + name +
                             QStringLiteral("; will apply via updateConfig)")));
        QCOMPARE(rig.state.config().patchClashConfig.mode, to);
        QCOMPARE(rig.state.config().profiles.front().currentGroupName, currentGroup);
        // The check is debounced, so the counter moves from 0 to 1 some time after changeMode has
        // returned.
        QTRY_COMPARE(rig.app.checkIpNum()->value(), 1);
    }

    // The two toggles keep system proxy and TUN apart only when switching one on.
    void toggles_data()
    {
        QTest::addColumn<bool>("systemProxy");
        QTest::addColumn<bool>("tun");
        QTest::addColumn<bool>("toggleTun"); // else the system proxy
        QTest::addColumn<bool>("systemProxyAfter");
        QTest::addColumn<bool>("tunAfter");
        QTest::newRow("proxy on, tun off") << false << false << false << true << false;
        // Starts as proxy off, TUN on. Switching the proxy on gives true and must pull TUN down to
        // false in the same call.
        QTest::newRow("proxy on switches tun off") << false << true << false << true << false;
        // Both start on, a state written straight into the config. Switching one off must leave
        // the other alone, so the result is proxy false, TUN true.
        QTest::newRow("proxy off keeps tun") << true << true << false << false << true;
        QTest::newRow("proxy off, tun off") << true << false << false << false << false;
        QTest::newRow("tun on switches proxy off") << true << false << true << false << true;
        QTest::newRow("tun off keeps proxy") << true << true << true << true << false;
        QTest::newRow("tun on, proxy off") << false << false << true << false << true;
    }
    void toggles()
    {
        QFETCH(bool, systemProxy);
        QFETCH(bool, tun);
        QFETCH(bool, toggleTun);
        QFETCH(bool, systemProxyAfter);
        QFETCH(bool, tunAfter);
        Config config = withSwitches(systemProxy, tun);
        // This and the MTU below are witnesses: a toggle that rebuilt its record from defaults
        // instead of copying the stored one would lose them.
        config.networkProps.bypassDomain = {QStringLiteral("example.test")};
        config.patchClashConfig.tun.mtu = 1400;
        OperationsRig rig(config);
        if (toggleTun)
            rig.controller->modes().updateTun();
        else
            rig.controller->modes().updateSystemProxy();
        QCOMPARE(rig.state.config().networkProps.systemProxy, systemProxyAfter);
        QCOMPARE(rig.state.config().patchClashConfig.tun.enable, tunAfter);
        // The rest of both records stays as it was.
        QCOMPARE(rig.state.config().networkProps.bypassDomain,
                 QStringList{QStringLiteral("example.test")});
        QCOMPARE(rig.state.config().patchClashConfig.tun.mtu, 1400);
        // The tray state is derived from the config and must already agree when the toggle
        // returns, as nothing is awaited here.
        QCOMPARE(rig.view.trayState()->value().systemProxy, systemProxyAfter);
        QCOMPARE(rig.view.trayState()->value().tunEnable, tunAfter);
    }

    // The toggles as the system sees them: the proxy manager follows the cells and the
    // stand-in networksetup keeps what it was told.
    void togglesReachTheSystemTools()
    {
        StandinHome home;
        ProcessCommandRunner runner(home.environment());
        SystemProxy tools(runner, home.tools().networksetup);
        // TUN starts on so that the first toggle has something to switch off, which is checked
        // after the proxy is up.
        Config config = withSwitches(false, true);
        config.patchClashConfig.mixedPort = 7888;
        OperationsRig rig(config);
        ProxyManager manager(*rig.view.proxyState(), &tools);
        // Set after the manager was built, so the manager has to pick the change up from the cell.
        rig.app.runTime()->setValue(1000); // proxying runs
        // Spins the event loop until the manager is idle and yields false on timeout, which fails
        // the QVERIFY around it. The 30 seconds are a literal, not scaled, because external
        // commands take their real time.
        const auto settled = [&] {
            return QTest::qWaitFor([&] { return !manager.isBusy(); }, 30000);
        };
        QVERIFY(settled());
        QCOMPARE(home.service("Wi-Fi")["webProxy"]["enabled"], StandinHome::Json(false));

        rig.controller->modes().updateSystemProxy();
        QVERIFY(settled());
        // The whole record is compared: the port is the mixedPort of 7888 set above. The outer
        // parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(home.service("Wi-Fi")["webProxy"],
                 (StandinHome::Json{{"enabled", true}, {"server", "127.0.0.1"}, {"port", 7888}}));
        QVERIFY(!rig.state.config().patchClashConfig.tun.enable);

        // Switching TUN on clears the system proxy switch in the config, and the manager must
        // carry that on to networksetup.
        rig.controller->modes().updateTun();
        QVERIFY(settled());
        QCOMPARE(home.service("Wi-Fi")["webProxy"]["enabled"], StandinHome::Json(false));
        QVERIFY(rig.state.config().patchClashConfig.tun.enable);
    }

    // Relies on the default config having auto-launch off: the first call turns it on, the second
    // brings it back.
    void autoLaunchToggles()
    {
        OperationsRig rig;
        rig.controller->modes().updateAutoLaunch();
        QVERIFY(rig.state.config().appSetting.autoLaunch);
        rig.controller->modes().updateAutoLaunch();
        QVERIFY(!rig.state.config().appSetting.autoLaunch);
    }

    // What the menu's items do.
    void trayItems()
    {
        Config config = withProfile();
        // The port reappears in the copied environment line below.
        config.patchClashConfig.mixedPort = 7888;
        OperationsRig rig(config);
        TrayMenu tray(rig);

        TrayAction global = action(TrayAction::Kind::ChangeMode);
        global.mode = Mode::global;
        tray.click(global);
        QCOMPARE(rig.state.config().patchClashConfig.mode, Mode::global);
        QCOMPARE(rig.state.config().profiles.front().currentGroupName,
                 std::optional<QString>(QStringLiteral("GLOBAL")));

        // The clipboard text is built from the configured port, so 7888 gives an address ending in
        // :7888.
        tray.click(action(TrayAction::Kind::CopyEnvVar));
        QCOMPARE(rig.platform.clipboard, QStringLiteral("export all_proxy=http://127.0.0.1:7888"));

        // TUN goes on before the system proxy on purpose: the second click then has to switch TUN
        // off again, which shows that the menu follows the same exclusion rule as the controller's
        // toggles.
        tray.click(action(TrayAction::Kind::ToggleTun));
        QVERIFY(rig.state.config().patchClashConfig.tun.enable);
        tray.click(action(TrayAction::Kind::ToggleSystemProxy));
        QVERIFY(rig.state.config().networkProps.systemProxy);
        QVERIFY(!rig.state.config().patchClashConfig.tun.enable);
        tray.click(action(TrayAction::Kind::ToggleAutoLaunch));
        QVERIFY(rig.state.config().appSetting.autoLaunch);
        tray.click(action(TrayAction::Kind::ShowWindow));
        // Compares the complete list, so it also shows that none of the earlier clicks left an
        // entry in calls.
        QCOMPARE(rig.platform.calls, QStringList{QStringLiteral("show")});
    }

    // Choosing a proxy in a group's submenu remembers it and tells the core at once; the
    // same choice again is still sent but writes nothing.
    void trayProxyChoice()
    {
        OperationsRig rig(withProfile());
        TrayMenu tray(rig);
        TrayAction choice = action(TrayAction::Kind::SelectProxy);
        choice.group = QStringLiteral("Proxy");
        choice.proxy = QStringLiteral("HK");
        tray.click(choice);
        QCOMPARE(*rig.state.config().profiles.front().selectedMap.find(QStringLiteral("Proxy")),
                 QStringLiteral("HK"));
        // Sending ends after the click has returned, hence the retry.
        QTRY_COMPARE(rig.sentOf("changeProxy").size(), 1);
        // The request's data field is a string that itself holds JSON, so it is parsed a second
        // time before comparing.
        const Json sent = Json::parse(rig.sentOf("changeProxy").front()["data"].get<std::string>());
        QCOMPARE(sent, (Json{{"group-name", "Proxy"}, {"proxy-name", "HK"}}));

        // Created after the first choice, so it counts only writes caused by the second. The count
        // is read once the second request has gone out.
        QSignalSpy profiles(rig.config.profiles(), &StateCell::valueChanged);
        tray.click(choice);
        QTRY_COMPARE(rig.sentOf("changeProxy").size(), 2);
        QCOMPARE(profiles.count(), 0);
    }

    // The keep-awake item switches the lock over, and the recovery runs while it is on.
    void wakelockToggle()
    {
        OperationsRig rig;
        WakelockKeeper &keeper = rig.controller->wakelock();
        // The toggle is a task; runTask carries it to its end, so the checks below see the settled
        // state.
        runTask(keeper.toggle());
        // After a toggle the platform's lock, the stored wish, the recovery timer and the tray
        // state must agree, and the tray is refreshed once per toggle.
        QVERIFY(rig.platform.wakelock);
        QVERIFY(rig.state.wakelockState());
        QVERIFY(keeper.isRecovering());
        QVERIFY(rig.view.trayState()->value().wakelockEnabled);
        QCOMPARE(rig.platform.trayUpdates, 1);

        runTask(keeper.toggle());
        QVERIFY(!rig.platform.wakelock);
        QVERIFY(!rig.state.wakelockState());
        QVERIFY(!keeper.isRecovering());
        QCOMPARE(rig.platform.trayUpdates, 2);
    }

    // The platform's error is caught and logged inside toggle, as runTask returns normally. The
    // wish, the recovery and the tray all stay as they were, so the menu never shows a lock that
    // was not taken.
    void wakelockToggleFailure()
    {
        OperationsRig rig;
        rig.platform.failWakelock = true;
        LogCapture log;
        runTask(rig.controller->wakelock().toggle());
        QVERIFY(log.contains(QStringLiteral("WakeLock toggle error: no keep-awake service")));
        QVERIFY(!rig.state.wakelockState());
        QVERIFY(!rig.controller->wakelock().isRecovering());
        QCOMPARE(rig.platform.trayUpdates, 0);
    }

    // One recovery check for each combination of the user's wish and the platform's lock.
    void wakelockRecovery_data()
    {
        // The wish is what the state remembers, lockOn is what the platform holds at the moment,
        // and refuse makes the platform take the request without the lock staying on.
        QTest::addColumn<bool>("wish");
        QTest::addColumn<bool>("lockOn");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("platformCalls");
        QTest::addColumn<QString>("logged");
        QTest::newRow("wish off") << false << false << false << QStringList() << QString();
        QTest::newRow("lock held") << true << true << false << QStringList() << QString();
        // Wish true and lock false is the case that needs work: one wakelock(on) call, after which
        // the lock is found held.
        QTest::newRow("lock dropped") << true << false << false << QStringList{"wakelock(on)"}
                                      << QStringLiteral("WakeLock auto-recovery successful");
        // The same call is made, but the lock is still off afterwards, so the outcome is logged as
        // failed.
        QTest::newRow("lock will not hold") << true << false << true << QStringList{"wakelock(on)"}
                                            << QStringLiteral("WakeLock auto-recovery failed");
    }
    void wakelockRecovery()
    {
        QFETCH(bool, wish);
        QFETCH(bool, lockOn);
        QFETCH(bool, refuse);
        QFETCH(QStringList, platformCalls);
        QFETCH(QString, logged);
        OperationsRig rig;
        // Set on the state directly instead of through toggle, so that calls holds nothing but
        // what recover itself does.
        rig.state.setWakelockState(wish);
        rig.platform.wakelock = lockOn;
        rig.platform.refuseWakelock = refuse;
        LogCapture log;
        runTask(rig.controller->wakelock().recover());
        QCOMPARE(rig.platform.calls, platformCalls);
        if (!logged.isEmpty()) {
            QVERIFY(log.contains(QStringLiteral("WakeLock attempting auto-recovery")));
            QVERIFY(log.contains(logged));
        } else {
            // With nothing to recover the check must be silent, since it repeats on a timer and
            // would otherwise fill the log.
            QVERIFY(log.lines().isEmpty());
        }
    }

    void wakelockRecoveryError()
    {
        OperationsRig rig;
        rig.state.setWakelockState(true);
        rig.platform.failWakelock = true;
        LogCapture log;
        WakelockKeeper &keeper = rig.controller->wakelock();
        // Here the timer runs the check, unlike the rows above that call recover directly. An
        // error in one round is logged and must not end the recovery, so a later round can still
        // succeed.
        keeper.startAutoRecovery();
        QTRY_VERIFY(log.contains(QStringLiteral("WakeLock sync error: no keep-awake service")));
        QVERIFY(keeper.isRecovering());
    }

    // The recovery timer starts again when started twice, and the exit stops it.
    void wakelockRecoveryLifetime()
    {
        OperationsRig rig;
        WakelockKeeper &keeper = rig.controller->wakelock();
        keeper.startAutoRecovery();
        keeper.startAutoRecovery();
        QVERIFY(keeper.isRecovering());
        // A single exit is enough although recovery was started twice.
        runTask(rig.controller->handleExit());
        QVERIFY(!keeper.isRecovering());
    }

    // A lock already on at start-up keeps its recovery running.
    void initStartsRecoveryWhenLocked()
    {
        OperationsRig rig;
        // Only the platform's lock is set. The state's wish is untouched, so init has to read the
        // platform and copy the answer into the state.
        rig.platform.wakelock = true;
        // Must be in place before init runs, which waits for the core's answers. The question
        // whether the core is initialised gets true, other requests an empty string.
        rig.respond = [](FakeTransport &core, const Json &action) {
            core.replyTo(action, action["method"] == "getIsInit" ? Json(true) : Json(""));
        };
        runTask(rig.controller->init());
        QVERIFY(rig.state.wakelockState());
        QVERIFY(rig.controller->wakelock().isRecovering());
    }

    void localIpShowsLoadingFirst()
    {
        OperationsRig rig;
        // An old address has to be there first, or the clearing below could not be told from a
        // cell that was never filled.
        rig.app.localIp()->setValue(QStringLiteral("10.0.0.1"));
        QElapsedTimer clock;
        clock.start();
        // The call runs up to its first wait before it returns, so the old address is already gone
        // before runTask drives the rest.
        auto task = rig.controller->system().updateLocalIp();
        QCOMPARE(rig.app.localIp()->value(), std::nullopt);
        QCOMPARE(rig.state.appState().localIp, std::nullopt);
        runTask(std::move(task));
        // The clock started before the call, so this covers the whole operation: the empty loading
        // state lasts at least localIpLoading, however quickly the address is found.
        QVERIFY(clock.elapsed() >= Timings::current().localIpLoading.count());
        QCOMPARE(rig.app.localIp()->value(),
                 std::optional<QString>(QStringLiteral("192.168.1.20")));
        QCOMPARE(rig.state.appState().localIp,
                 std::optional<QString>(QStringLiteral("192.168.1.20")));
    }

    // The appearance reaches its cell and, with it, the tray state (which swaps the icon).
    void brightnessAfterFrame()
    {
        OperationsRig rig;
        rig.platform.brightness = Brightness::dark;
        rig.controller->system().updateBrightness();
        QTRY_COMPARE(rig.app.systemBrightness()->value(), Brightness::dark);
        // Compared without a wait: once the cell holds the new value, the derived tray state must
        // follow at once.
        QCOMPARE(rig.view.trayState()->value().brightness, Brightness::dark);
    }
};

// Runs the tests on a core application: timers and tasks get an event loop, and no display is
// needed. The moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestModeOperations)
#include "tst_mode_operations.moc"
