// SIGTERM while logged in to the panel, proxying and with a request to the core in flight:
// the exit path ends the event loop with code 0, the application comes down without a fault,
// and nothing of the run is left behind: no core process, no socket file, the system proxy and
// the DNS list as they were before the start.
#include "clash/clash_core.h"
#include "clash/clash_handler_interface.h"
#include "common/async/detached_task.h"
#include "macos_standins/standin_state.h"
#include "support/app_fixture.h"
#include "support/app_run.h"

#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {
using Json = nlohmann::ordered_json;

// What of the network services is in force: the proxy switches and the DNS list.
Json inForce(const Json &state)
{
    Json services = Json::array();
    for (const Json &service : state.value("services", Json::array())) {
        services.push_back({{"name", service["name"]},
                            {"webProxy", service["webProxy"]["enabled"]},
                            {"secureWebProxy", service["secureWebProxy"]["enabled"]},
                            {"socksProxy", service["socksProxy"]["enabled"]},
                            {"dnsServers", service["dnsServers"]}});
    }
    return services;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}
} // namespace

class TestFaultExitLoggedIn : public QObject {
    Q_OBJECT

private slots:
    void terminationWhileProxyingLeavesNothingBehind()
    {
        AppFixture app;
        const quint16 mixedPort = freePort();
        QVERIFY(mixedPort != 0);
        app.writeConfig({{"networkProps", {{"systemProxy", true}}},
                         {"patchClashConfig", {{"mixed-port", mixedPort}}}});
        app.startPanel();
        app.start();
        app.logInAsDemo();
        QVERIFY(app.startService());
        QTRY_VERIFY_WITH_TIMEOUT(app.systemProxyIs(QStringLiteral("127.0.0.1:%1").arg(mixedPort)),
                                 15000);
        const std::optional<apprun::CoreChild> core = apprun::coreChildOf(::getpid());
        QVERIFY(core);
        QVERIFY(QFileInfo::exists(core->socketPath));

        // A delay test against a server that takes the connection and never answers: the
        // core's reply is still out when the signal comes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        ClashCore &link = *app.app().core();
        startDetached(
            [](ClashCore &core, QString url) -> QCoro::Task<> {
                co_await core.getDelay(url, QStringLiteral("DIRECT"));
            }(link, QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())),
            QStringLiteral("[Test]"));
        QVERIFY(link.clashInterface()->pendingCount() > 0);

        ::raise(SIGTERM);
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(apprun::processGone(core->pid), 10000);
        QVERIFY(!QFileInfo::exists(core->socketPath));
        QVERIFY(!QFileInfo::exists(QFileInfo(core->socketPath).absolutePath()));
        QCOMPARE(inForce(app.standins()), inForce(standin::defaultState()));
        QVERIFY(!QFileInfo::exists(app.appHome() + QStringLiteral("/running")));
        QVERIFY(app.clean());
        // The application itself comes down with the fixture, at the end of this function.
    }
};

QTEST_MAIN(TestFaultExitLoggedIn)
#include "tst_fault_exit_logged_in.moc"
