#include "cells/value_cell.h"
#include "common/platform/process_command_runner.h"
#include "manager/proxy_manager.h"
#include "proxy/proxy_platform.h"
#include "proxy/serial_proxy_platform.h"
#include "proxy/system_proxy.h"
#include "support/run_task.h"
#include "support/standin_home.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <QCoro/QCoroTimer>

namespace {
using Json = StandinHome::Json;

// A ProxyState cell the test sets, seen through a derived cell as the manager sees it.
struct StateSource {
    ValueCell<ProxyState> source{ProxyState{}};
    DerivedCell<ProxyState> cell{[this] { return source.value(); }};
    StateSource() { cell.watch(&source); }
    void set(bool isStart, bool systemProxy, int port, QStringList bypass = {})
    {
        source.setValue(ProxyState{isStart, systemProxy, std::move(bypass), port});
    }
};

Json proxySetting(bool enabled, const std::string &server, int port)
{
    return Json{{"enabled", enabled}, {"server", server}, {"port", port}};
}

bool waitIdle(ProxyManager &manager)
{
    return QTest::qWaitFor([&] { return !manager.isBusy(); }, 30000);
}

// Runs of the system tools that take a while; records when each starts and ends.
class SlowProxy final : public ProxyPlatform {
public:
    QStringList events;
    int running = 0;
    int mostAtOnce = 0;

    QCoro::Task<bool> startProxy(int port, QStringList bypass) override
    {
        co_return co_await run(QStringLiteral("start %1 %2").arg(port).arg(bypass.join(',')));
    }
    QCoro::Task<bool> stopProxy() override { co_return co_await run(QStringLiteral("stop")); }

private:
    QCoro::Task<bool> run(QString what)
    {
        events.append(QStringLiteral("begin ") + what);
        mostAtOnce = std::max(mostAtOnce, ++running);
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(20);
        co_await timer;
        --running;
        events.append(QStringLiteral("end ") + what);
        co_return true;
    }
};
} // namespace

class TestProxyManager : public QObject {
    Q_OBJECT
private slots:
    // Against the stand-in tools: the first evaluation clears what an earlier run left, proxying
    // with the setting on points every service at the mixed port, a new port is applied again,
    // and turning the setting off removes it.
    void systemProxyFollowsTheState()
    {
        StandinHome home;
        ProcessCommandRunner runner(home.environment());
        SystemProxy tools(runner, home.tools().networksetup);
        // An earlier run left the proxy set.
        QVERIFY(runTask(tools.startProxy(9999, {})));
        QCOMPARE(home.service("Wi-Fi")["webProxy"], proxySetting(true, "127.0.0.1", 9999));

        StateSource state;
        state.set(false, true, 7890);
        ProxyManager manager(state.cell, &tools);
        QVERIFY(waitIdle(manager));
        for (const char *service : {"Wi-Fi", "Thunderbolt Bridge"})
            QCOMPARE(home.service(service)["webProxy"]["enabled"], Json(false));

        state.set(true, true, 7890, {QStringLiteral("localhost"), QStringLiteral("*.local")});
        QVERIFY(waitIdle(manager));
        for (const char *service : {"Wi-Fi", "Thunderbolt Bridge"}) {
            const Json entry = home.service(service);
            for (const char *key : {"webProxy", "secureWebProxy", "socksProxy"})
                QCOMPARE(entry[key], proxySetting(true, "127.0.0.1", 7890));
            QCOMPARE(entry["bypassDomains"], Json::array({"localhost,*.local"}));
        }

        state.set(true, true, 7891);
        QVERIFY(waitIdle(manager));
        QCOMPARE(home.service("Wi-Fi")["socksProxy"], proxySetting(true, "127.0.0.1", 7891));

        home.clearJournal();
        state.set(true, false, 7891);
        QVERIFY(waitIdle(manager));
        QCOMPARE(home.service("Wi-Fi")["webProxy"]["enabled"], Json(false));
        QVERIFY(
            home.journal().contains(QStringLiteral("networksetup -setwebproxystate Wi-Fi off")));

        // With the setting off, a new port sets nothing.
        home.clearJournal();
        state.set(true, false, 7892);
        QVERIFY(waitIdle(manager));
        QVERIFY(!home.journal().join('\n').contains(QStringLiteral("-setwebproxy ")));
    }

    // Changes that arrive while the tools run wait for them; of the waiting ones only the newest
    // runs, so the last change is the one in force.
    void overlappingRunsAreSerialised()
    {
        SlowProxy tools;
        StateSource state;
        ProxyManager manager(state.cell, &tools);
        state.set(true, true, 1000);
        state.set(true, true, 2000);
        state.set(true, false, 2000);
        state.set(true, true, 3000);
        QVERIFY(waitIdle(manager));
        QCOMPARE(tools.mostAtOnce, 1);
        QCOMPARE(
            tools.events,
            (QStringList{QStringLiteral("begin stop"), QStringLiteral("end stop"),
                         QStringLiteral("begin start 3000 "), QStringLiteral("end start 3000 ")}));
    }

    // The exit path removes the system proxy through the same serialised service: its run waits
    // for the manager's run instead of interleaving with it, and runs go in arrival order.
    void exitRunWaitsForTheManagersRun()
    {
        SlowProxy tools;
        SerialProxyPlatform serial(tools);
        StateSource state;
        ProxyManager manager(state.cell, &serial);
        state.set(true, true, 7890);
        bool exitDone = false;
        // Named, so that its captures outlive the coroutine.
        const auto exitStep = [&]() -> QCoro::Task<> {
            co_await serial.stopProxy();
            exitDone = true;
        };
        auto exitRun = exitStep();
        QVERIFY(QTest::qWaitFor([&] { return exitDone && !manager.isBusy(); }, 5000));
        QCOMPARE(tools.mostAtOnce, 1);
        QCOMPARE(tools.events, (QStringList{"begin stop", "end stop", "begin stop", "end stop",
                                            "begin start 7890 ", "end start 7890 "}));
    }

    void withoutASystemProxyServiceNothingHappens()
    {
        StateSource state;
        ProxyManager manager(state.cell, nullptr);
        state.set(true, true, 7890);
        QVERIFY(!manager.isBusy());
    }
};

QTEST_GUILESS_MAIN(TestProxyManager)
#include "tst_proxy_manager.moc"
