/*
 * Runs SmartAutoStopManager over real state and config cells, with connectivity, the address
 * lookup and proxy control replaced by recorders. A connectivity report, a settings edit or a
 * direct call leads to a check, which looks up the local address, matches it against the listed
 * networks and may call updateStatus. The rig turns that call into a change of the run-time cell,
 * so the manager sees the effect of its own action. Tests then compare the recorded calls, the
 * smart-stopped flag, the lookups and the log lines. The last test takes connectivity reports
 * through ConnectivityManager to the root callback instead, without the rig.
 */
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "manager/connectivity_manager.h"
#include "manager/manager_nest.h"
#include "manager/recording_operations.h"
#include "manager/smart_auto_stop_manager.h"
#include "plugins/fake_connectivity.h"
#include "state/state.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

namespace {
// The timer lives in the coroutine's frame, so it survives the suspension; the caller has to keep
// the event loop turning for it to fire.
QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// The manager over real cells, a fake connectivity source and recorded operations. Proxying
// "runs" while the run-time cell holds a value; the recorded updateStatus moves it.
struct Rig {
    explicit Rig(bool smartAutoStop = true, QString networks = QStringLiteral("192.168.1.0/24"))
    {
        Config config;
        config.vpnProps.smartAutoStop = smartAutoStop;
        config.vpnProps.smartAutoStopNetworks = std::move(networks);
        // The configuration is in the state before the cells and the manager are built over it, so
        // the feature's setting is a starting condition and not an edit the manager could react
        // to.
        state.setConfig(config);
        app = std::make_unique<AppStateCells>(state);
        cells = std::make_unique<ConfigCells>(state);
        operations.onUpdateStatus = [this](bool start) -> QCoro::Task<> {
            app->runTime()->setValue(start ? std::optional<std::int64_t>(1) : std::nullopt);
            co_return;
        };
        manager = std::make_unique<SmartAutoStopManager>(
            SmartAutoStopManager::Services{
                .state = state,
                .app = *app,
                .config = *cells,
                .operations = operations,
                .connectivity = &connectivity,
            },
            SmartAutoStopManager::Seams{
                .localIp = [this]() -> QCoro::Task<QString> {
                    // The address is read when a lookup runs, so a test changes networks by
                    // assigning it between checks. The length of this list tells how many checks
                    // got as far as a lookup.
                    lookups.append(address);
                    QString current = address;
                    co_return current;
                },
            });
        // The prefix is six characters long, so "[APP] Smart Auto Stop: Stopping ..." is stored
        // without it and tests can compare the bare message. The sink is shared by the whole
        // process: a second rig takes it over from the first.
        CommonPrint::setSink([this](const QString &line) {
            logs.append(line.startsWith(QLatin1String("[APP] ")) ? line.mid(6) : line);
        });
    }
    // The sink captures this rig, so it is replaced before the members it writes to are destroyed.
    ~Rig() { CommonPrint::setSink({}); }

    // Writes the cell directly, past the recorded operations: no call is logged, and to the
    // manager it is a start or stop that it did not make itself.
    void setRunning(bool running)
    {
        app->runTime()->setValue(running ? std::optional<std::int64_t>(1000) : std::nullopt);
    }
    void setVpn(bool smartAutoStop, const QString &networks)
    {
        cells->vpnSetting()->update([&](VpnProps props) {
            props.smartAutoStop = smartAutoStop;
            props.smartAutoStopNetworks = networks;
            return props;
        });
    }

    // Declaration order matters: members are destroyed in reverse, so the manager goes first,
    // while the state, cells, connectivity and operations it refers to still exist.
    GlobalState state;
    std::unique_ptr<AppStateCells> app;
    std::unique_ptr<ConfigCells> cells;
    FakeConnectivity connectivity;
    RecordingOperations operations;
    QString address = QStringLiteral("192.168.1.5");
    QStringList lookups;
    QStringList logs;
    std::unique_ptr<SmartAutoStopManager> manager;
};

const ConnectivityList kWifi{ConnectivityResult::wifi};
const ConnectivityList kEthernet{ConnectivityResult::ethernet};
const ConnectivityList kNone{ConnectivityResult::none};
} // namespace

class TestSmartAutoStop : public QObject {
    Q_OBJECT
private slots:
    // Waits shrink to a twentieth, so one of 1000 ms would take 50 ms. The scope is held in a
    // member because it has to last from here through the test function to cleanup; QtTest runs
    // this pair around each data row too.
    void init() { m_timings = std::make_unique<ScopedTimings>(Timings{}.scaled(0.05)); }
    void cleanup() { m_timings.reset(); }

    void checkOutcomes_data()
    {
        QTest::addColumn<QString>("networks");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("stoppedBefore");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("stoppedAfter");
        QTest::addColumn<QString>("logLine");

        const QString net = QStringLiteral("192.168.1.0/24, 10.0.0.7");
        // The expected line says SmartStopped=false although the flag ends up true: it reports the
        // flag as it was before the check acted.
        QTest::newRow("listed network joined while proxying")
            << net << QStringLiteral("192.168.1.5") << true << false
            << QStringList{"updateStatus false"} << true
            << QStringLiteral("SmartAutoStop: IPs=192.168.1.5, RuleMatch=true, SmartStopped=false");
        QTest::newRow("listed single address joined while proxying")
            << net << QStringLiteral("10.0.0.7") << true << false
            << QStringList{"updateStatus false"} << true
            << QStringLiteral("Smart Auto Stop: Stopping ...");
        QTest::newRow("listed network joined while proxying is off")
            << net << QStringLiteral("192.168.1.5") << false << false << QStringList{} << false
            << QStringLiteral("SmartAutoStop: IPs=192.168.1.5, RuleMatch=true, SmartStopped=false");
        QTest::newRow("listed network left while smart-stopped")
            << net << QStringLiteral("10.0.0.8") << false << true
            << QStringList{"updateStatus true"} << false
            << QStringLiteral("Smart Auto Stop: Restarting ...");
        QTest::newRow("still on the listed network while smart-stopped")
            << net << QStringLiteral("192.168.1.9") << false << true << QStringList{} << true
            << QStringLiteral("SmartAutoStop: IPs=192.168.1.9, RuleMatch=true, SmartStopped=true");
        QTest::newRow("unlisted network, not stopped")
            << net << QStringLiteral("172.16.0.2") << true << false << QStringList{} << false
            << QStringLiteral("SmartAutoStop: IPs=172.16.0.2, RuleMatch=false, SmartStopped=false");
        QTest::newRow("no address on any interface")
            << net << QStringLiteral("") << true << false << QStringList{} << false
            << QStringLiteral("Smart Auto Stop: No IP found. Skipping.");
        // An empty expected line stands for a check that ends before the address lookup and logs
        // nothing. The flag starts out true here to show that such a check leaves it alone.
        QTest::newRow("empty network list does nothing")
            << QStringLiteral("") << QStringLiteral("192.168.1.5") << true << true << QStringList{}
            << true << QStringLiteral("");
    }

    void checkOutcomes()
    {
        QFETCH(QString, networks);
        QFETCH(QString, address);
        QFETCH(bool, running);
        QFETCH(bool, stoppedBefore);
        QFETCH(QStringList, calls);
        QFETCH(bool, stoppedAfter);
        QFETCH(QString, logLine);

        Rig rig(true, networks);
        rig.address = address;
        rig.setRunning(running);
        // Set after the running state, since a start or stop from outside can make the manager
        // drop the flag, as aStartOrStopByHandWins shows.
        rig.state.setSmartStopped(stoppedBefore);

        // Calling the check directly skips the wait that follows a connectivity report.
        runTask(rig.manager->checkCurrentNetwork());

        QCOMPARE(rig.operations.calls, calls);
        QCOMPARE(rig.state.isSmartStopped(), stoppedAfter);
        if (logLine.isEmpty()) {
            QVERIFY(rig.lookups.isEmpty());
            QVERIFY(rig.logs.isEmpty());
        } else {
            // Polls the log, so a line that reaches the sink only after the check has returned
            // still counts.
            QVERIFY2(QTest::qWaitFor([&] { return rig.logs.contains(logLine); }, 10000),
                     qPrintable(rig.logs.join('\n')));
        }
    }

    // Three changes within the wait lead to one check after the last; the earlier two are
    // logged as outdated. Equal consecutive lists count once; with the feature off nothing runs.
    void burstOfChangesLeadsToOneCheck()
    {
        Rig rig;
        rig.setRunning(true);
        QSignalSpy finished(rig.manager.get(), &SmartAutoStopManager::checkFinished);
        // The second report equals the first and is dropped, which leaves wifi, none and ethernet.
        // The first two are overtaken within the wait, hence two outdated lines and a single
        // lookup.
        rig.connectivity.report(kWifi);
        rig.connectivity.report(kWifi);
        rig.connectivity.report(kNone);
        rig.connectivity.report(kEthernet);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
        QCOMPARE(rig.lookups.size(), 1);
        QCOMPARE(rig.logs.count(QStringLiteral("Smart Auto Stop: Skipping outdated network check")),
                 2);
        QCOMPARE(rig.operations.calls, QStringList{QStringLiteral("updateStatus false")});
        QVERIFY(rig.state.isSmartStopped());

        // This rig takes over the log sink, so the log of the first one is examined before it is
        // built.
        Rig off(false);
        off.setRunning(true);
        off.connectivity.report(kWifi);
        // That nothing happens can't be awaited as a signal, so this outlasts the check's wait
        // three times over, giving an unwanted check time to show up.
        QTest::qWait(3 * Timings::current().smartAutoStopCheck.count());
        QVERIFY(off.lookups.isEmpty());
    }

    // Turning the feature on or editing its list checks at once; turning it off while it holds
    // proxying stopped starts proxying again; other VPN settings change nothing.
    void settingsChanges()
    {
        Timings slow = Timings::current();
        // With an hour's wait after connectivity changes, a check that finishes within the
        // ten-second limits below cannot have gone through that wait.
        slow.smartAutoStopCheck = std::chrono::hours(1);
        ScopedTimings noDebounce(slow);

        Rig rig(false);
        rig.setRunning(true);
        QSignalSpy finished(rig.manager.get(), &SmartAutoStopManager::checkFinished);
        rig.setVpn(true, QStringLiteral("192.168.1.0/24"));
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
        QCOMPARE(rig.operations.take(), QStringList{QStringLiteral("updateStatus false")});
        QVERIFY(rig.state.isSmartStopped());

        // If this edit set off a check, there would be a third lookup; the counts of two further
        // down rule that out.
        rig.cells->vpnSetting()->update([](VpnProps props) {
            props.ipv6 = !props.ipv6;
            return props;
        });
        rig.setVpn(true, QStringLiteral("192.168.1.0/24, 10.1.1.1"));
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 2; }, 10000));
        QCOMPARE(rig.lookups.size(), 2);

        // The restart comes from the setting alone: the lookup count stays at two because no
        // network check is needed.
        rig.setVpn(false, QStringLiteral("192.168.1.0/24, 10.1.1.1"));
        QVERIFY(QTest::qWaitFor([&] { return !rig.operations.calls.isEmpty(); }, 10000));
        QCOMPARE(rig.operations.take(), QStringList{QStringLiteral("updateStatus true")});
        QVERIFY(!rig.state.isSmartStopped());
        QCOMPARE(rig.lookups.size(), 2);
    }

    // The user wins: after an automatic stop, a start by hand and a stop by hand, moving to an
    // unlisted network starts nothing; proxying stays as the user left it.
    void aStartOrStopByHandWins()
    {
        Rig rig;
        rig.setRunning(true);
        QSignalSpy finished(rig.manager.get(), &SmartAutoStopManager::checkFinished);
        rig.connectivity.report(kWifi);
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
        QCOMPARE(rig.operations.take(), QStringList{QStringLiteral("updateStatus false")});
        QVERIFY(rig.state.isSmartStopped());

        rig.setRunning(true);  // the start button
        rig.setRunning(false); // the start button again

        rig.address = QStringLiteral("172.16.0.2");
        rig.connectivity.report(kEthernet);
        // Waiting for the second check to finish shows that it ran and chose to do nothing, not
        // that it was still to come.
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 2; }, 10000));
        QCOMPARE(rig.operations.calls, QStringList());
        QVERIFY(!rig.state.isSmartStopped());
        QVERIFY(!rig.app->runTime()->value());
    }

    // A check that arrives while one runs waits for it: a stop and a restart never interleave.
    // A failed restart releases the lock and keeps the flag as it was set before the call.
    void checksRunOneAtATime()
    {
        Rig rig;
        rig.setRunning(true);
        QStringList events;
        // Replaces the rig's instant hook with one that suspends midway, which gives a second
        // check the chance to interleave. The bool is formatted as a number, so "begin 0" is a
        // stop and "begin 1" a restart.
        rig.operations.onUpdateStatus = [&](bool start) -> QCoro::Task<> {
            events.append(QStringLiteral("begin %1").arg(start));
            co_await pause(30);
            rig.app->runTime()->setValue(start ? std::optional<std::int64_t>(1) : std::nullopt);
            events.append(QStringLiteral("end %1").arg(start));
            // Thrown after the run-time cell is set, so proxying counts as running even though the
            // restart reports failure.
            if (start)
                throw std::runtime_error("the core refused");
        };
        QSignalSpy finished(rig.manager.get(), &SmartAutoStopManager::checkFinished);
        auto first = rig.manager->checkCurrentNetwork();
        rig.address = QStringLiteral("10.9.9.9");
        auto second = rig.manager->checkCurrentNetwork();
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == 2; }, 10000));
        QCOMPARE(events, (QStringList{"begin 0", "end 0", "begin 1", "end 1"}));
        QVERIFY(!rig.state.isSmartStopped());

        // The lock is free again.
        rig.address = QStringLiteral("192.168.1.5");
        // Proxying still counts as running and the address is listed again, so this check stops
        // it: one more begin and end bring the four events to six.
        runTask(rig.manager->checkCurrentNetwork());
        QCOMPARE(events.size(), 6);
    }

    // The root screen's answer: a list without a VPN closes the core's connections; every list
    // refreshes the local address and asks for a public-IP check. Repeated lists count once.
    void connectivityReachesTheRootCallback()
    {
        FakeConnectivity connectivity;
        RecordingOperations operations;
        ConnectivityManager manager(&connectivity, [&](const ConnectivityList &results) {
            ManagerNest::onConnectivityChanged(operations, results);
        });
        connectivity.report(kWifi);
        QCOMPARE(operations.take(),
                 (QStringList{"closeConnections", "updateLocalIp", "addCheckIpNumDebounce"}));
        connectivity.report(kWifi);
        QVERIFY(operations.calls.isEmpty());
        // Adding the VPN makes this a different list, so it gets through, but the connections stay
        // open.
        connectivity.report({ConnectivityResult::wifi, ConnectivityResult::vpn});
        QCOMPARE(operations.take(), (QStringList{"updateLocalIp", "addCheckIpNumDebounce"}));
    }

private:
    std::unique_ptr<ScopedTimings> m_timings;
};

QTEST_GUILESS_MAIN(TestSmartAutoStop)
#include "tst_smart_auto_stop.moc"
