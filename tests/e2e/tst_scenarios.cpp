// What a user does with the whole application, each in a fresh home against the demo panel,
// the stand-in core and the stand-in macOS tools: the window is driven by the objectNames of
// its controls, and each scenario checks what the user sees and what reached the core (its
// journal), the stand-in tools and the panel.

#include "clash/clash_core.h"
#include "common/async/timings.h"
#include "enum/enums.h"
#include "l10n/app_localizations.h"
#include "state/message_manager.h"
#include "support/app_fixture.h"
#include "support/scenario_main.h"
#include "support/test_step.h"
#include "widgets/navigation/navigator.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {
using Json = nlohmann::ordered_json;

// An HTTP server on 127.0.0.1 that answers every request with `body` and keeps the connection
// open for the next one.
class LoopbackHttp {
public:
    explicit LoopbackHttp(QByteArray body)
        : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *peer = m_server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                m_pending[peer] += peer->readAll();
                while (m_pending[peer].contains("\r\n\r\n")) {
                    m_pending[peer].remove(0, m_pending[peer].indexOf("\r\n\r\n") + 4);
                    ++m_requests;
                    peer->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                }
            });
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    int requests() const { return m_requests; }

private:
    QByteArray m_body;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_requests = 0;
};

// A connection through the mixed port to 127.0.0.1:`port` (CONNECT); true once the core
// answered or closed the connection.
bool connectThrough(QTcpSocket &client, int mixedPort, quint16 port)
{
    client.connectToHost(QHostAddress::LocalHost, quint16(mixedPort));
    if (!client.waitForConnected(5000))
        return false;
    client.write(QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                     .arg(port)
                     .toLatin1());
    return QTest::qWaitFor(
        [&client] {
            return client.bytesAvailable() > 0 ||
                   client.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
}

// The card of the proxy `proxy` on the shown page of the group `group` of the proxies
// screen: found by the name it shows.
QQuickItem *proxyCard(const QString &group, const QString &proxy)
{
    return AppFixture::enclosing(AppFixture::findVisibleWith(QStringLiteral("page_") + group,
                                                             QStringLiteral("proxyName"), "text",
                                                             proxy),
                                 QStringLiteral("proxyCard"));
}

// Whether a proxy card is drawn as its group's choice.
bool shownSelected(QQuickItem *card)
{
    const QVariant drawn = card->property("isSelected");
    return (drawn.isValid() ? drawn : card->property("selected")).toBool();
}

// The delay a proxy card shows ("" while it shows none).
QString delayOn(QQuickItem *card)
{
    QQuickItem *text = ScreenHarness::findIn(card, QStringLiteral("delayText"), true);
    return text ? text->property("text").toString() : QString();
}

bool anyContains(const QStringList &texts, const QString &part)
{
    return std::ranges::any_of(texts, [&](const QString &text) { return text.contains(part); });
}

// Logs in with the demo account and starts proxying from the dashboard's start button.
void logInAndStart(AppFixture &app)
{
    app.logInAsDemo();
    QVERIFY(app.startService());
    QTRY_VERIFY_WITH_TIMEOUT(app.journal().count("startListener") > 0, 5000);
}

// Opens the scripts page from the tools page.
void openScripts(AppFixture &app)
{
    app.click(QStringLiteral("rail_tools"));
    QTRY_VERIFY(app.findVisible(QStringLiteral("moreRow_ScriptsView")));
    app.click(QStringLiteral("moreRow_ScriptsView"));
    QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("scriptsView")), 10000);
}

} // namespace

class TestScenarios : public QObject {
    Q_OBJECT

private slots:
    // A real HTTP request through the mixed port reaches a loopback server; the connection
    // shows on the connections page and its bytes in the dashboard's traffic figures.
    void httpRequestShowsOnConnectionsAndTraffic()
    {
        AppFixture app;
        app.writeConfig({{"appSetting",
                          {{"dashboardWidgets", Json::array({"planInfo", "networkSpeed",
                                                             "startButton", "trafficUsage"})}}}});
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        QCOMPARE(app.findVisible(QStringLiteral("downloadTotal"), QStringLiteral("value"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("0.00"));

        const QByteArray body(96 * 1024, 'b');
        LoopbackHttp origin(body);
        // A client that holds its connection open until the test ends, whatever an HTTP
        // library's policy for idle connections.
        QTcpSocket client;
        QByteArray received;
        QObject::connect(&client, &QTcpSocket::readyRead, &client,
                         [&client, &received] { received += client.readAll(); });
        client.connectToHost(QHostAddress::LocalHost, quint16(app.mixedPort()));
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QAbstractSocket::ConnectedState, 10000);
        const QByteArray target = "127.0.0.1:" + QByteArray::number(origin.port());
        client.write("GET http://" + target + "/hello HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(received.endsWith(body), 10000);
        QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(received.size() - received.indexOf("\r\n\r\n") - 4, body.size());
        QCOMPARE(origin.requests(), 1);

        // The traffic figures count what went through.
        QTRY_VERIFY_WITH_TIMEOUT(
            app.findVisible(QStringLiteral("downloadTotal"), QStringLiteral("value"))
                    ->property("text")
                    .toString() != QStringLiteral("0.00"),
            10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            app.textOf(QStringLiteral("speedText")).contains(QLatin1String("KB")), 10000);

        // The connection, still open, is on the connections page.
        // Idle for a few seconds (a slow machine takes that long to get here) the window has
        // paused its frames, and with them the list's layout; a user's pointer brings them back
        // before the page opens, as it does before any click on the navigation.
        QTest::mouseMove(app.window(), QPoint(app.window()->width() / 2, 10));
        app.openPage(QStringLiteral("ConnectionsView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("connectionsView")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            anyContains(app.textsIn(QStringLiteral("connectionList"), QStringLiteral("summary")),
                        QString::fromLatin1(target)),
            10000);
        QVERIFY(app.clean());
    }

    // A proxy picked on the proxies screen, opened from the dashboard's node card: the screen
    // closes to the dashboard, which shows the group's new choice, the core is told the group
    // and the proxy, and the card shows the choice when the screen opens again. Then the
    // delay test of the group from the floating button: each proxy's card shows its result,
    // a time for a node whose port answers and "Timeout" for one whose port is closed.
    void proxySwitchAndGroupDelayTest()
    {
        // The demo nodes in their order: Japan's port answers, the others are closed.
        QTcpServer japan;
        QVERIFY(japan.listen(QHostAddress::LocalHost));
        QStringList ports;
        for (int node = 0; node < 6; ++node)
            ports << QString::number(node == 1 ? japan.serverPort() : apprun::freePort());
        const QString group = QStringLiteral("流媒体");
        const QString japanNode = QStringLiteral("日本 01");
        const QString singaporeNode = QStringLiteral("新加坡 01");

        AppFixture app;
        // A test URL of the user's own: the results of the core's checks of its automatic
        // groups (filed under the groups' URL) do not show on this group's cards.
        const QString testUrl = QStringLiteral("http://127.0.0.1:%1/204").arg(apprun::freePort());
        app.writeConfig({{"appSetting", {{"testUrl", testUrl.toStdString()}}}});
        app.startPanel({QStringLiteral("--node-ports"), ports.join(QLatin1Char(','))});
        app.start();
        STEP(app.logInAsDemo());
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("nodeSelectionCard")), 10000);
        app.click(QStringLiteral("nodeSelectionCard"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("proxiesView")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("tab_") + group), 10000);
        app.click(QStringLiteral("tab_") + group);
        QTRY_VERIFY_WITH_TIMEOUT(proxyCard(group, japanNode), 10000);
        QVERIFY(!shownSelected(proxyCard(group, japanNode)));
        app.click(proxyCard(group, japanNode));

        QTRY_VERIFY_WITH_TIMEOUT(!app.find(QStringLiteral("proxiesView")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("dashboardView")));
        QTRY_VERIFY_WITH_TIMEOUT(app.textOf(QStringLiteral("nodeText")).startsWith(group) &&
                                     app.textOf(QStringLiteral("nodeText")).endsWith(japanNode),
                                 10000);
        const Json picked{{"group-name", group.toStdString()},
                          {"proxy-name", japanNode.toStdString()}};
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().count("changeProxy") > 0, 10000);
        QCOMPARE(app.journal().of("changeProxy").last().value("data", Json()), picked);
        QCOMPARE(app.journal().of("changeProxy").last().value("reply", "-"), "");

        // The screen opens again on the group, its choice marked.
        app.click(QStringLiteral("nodeSelectionCard"));
        QTRY_VERIFY_WITH_TIMEOUT(proxyCard(group, japanNode), 10000);
        QTRY_VERIFY(shownSelected(proxyCard(group, japanNode)));
        QVERIFY(!shownSelected(proxyCard(group, singaporeNode)));

        // Untested so far (the core's own checks of the automatic groups reached the node).
        QCOMPARE(delayOn(proxyCard(group, japanNode)), QString());
        QCOMPARE(delayOn(proxyCard(group, singaporeNode)), QString());
        while (japan.hasPendingConnections())
            delete japan.nextPendingConnection();
        app.click(QStringLiteral("delayTestButton"));
        QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression(QStringLiteral("^\\d+ ms$"))
                                     .match(delayOn(proxyCard(group, japanNode)))
                                     .hasMatch(),
                                 15000);
        QTRY_COMPARE_WITH_TIMEOUT(delayOn(proxyCard(group, singaporeNode)),
                                  QStringLiteral("Timeout"), 15000);
        QTRY_VERIFY(japan.hasPendingConnections());
        // The button is back once the test has ended.
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("delayTestButton"))->isEnabled(),
                                 15000);
        QVERIFY(app.clean());
    }

    // User scripts written on the scripts page: one that adds a rule, chosen, reaches the core
    // in the configuration it is set up with; one that never returns, chosen, is stopped at
    // its time limit, the user is told, and the core keeps the configuration it had.
    void userScriptAddsARuleAndALoopIsStopped()
    {
        Timings timings = Timings::current();
        timings.userScript = std::chrono::milliseconds(2000);
        const ScopedTimings shortLimit(timings);
        const std::string rule = "DOMAIN,script-rule.test,DIRECT";
        const auto hasRule = [&rule](const Json &setup) {
            const Json rules = setup.is_object() ? setup.value("rules", Json()) : Json();
            return rules.is_array() && std::ranges::find(rules, Json(rule)) != rules.end();
        };

        AppFixture app;
        app.startPanel();
        app.start();
        STEP(app.logInAsDemo());
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().acceptedSetups() > 0, 10000);
        QVERIFY(!hasRule(app.journal().lastAcceptedSetup()));
        STEP(openScripts(app));

        // A new script starts from the template: a line goes in before its return.
        app.click(QStringLiteral("addButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("codeEdit")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("codeEdit"))->hasActiveFocus());
        app.key(Qt::Key_Home, Qt::ControlModifier);
        app.key(Qt::Key_Down);
        app.key(Qt::Key_Home);
        app.type(
            QStringLiteral("  config.rules.unshift(\"%1\");").arg(QString::fromStdString(rule)));
        app.key(Qt::Key_Return);
        QCOMPARE(app.textOf(QStringLiteral("codeEdit")),
                 QStringLiteral("const main = (config) => {\n  config.rules.unshift(\"%1\");\n"
                                "  return config;\n}")
                     .arg(QString::fromStdString(rule)));
        STEP(app.fillIn(QStringLiteral("titleField"), QStringLiteral("Add rule")));
        app.click(QStringLiteral("saveButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.find(QStringLiteral("editorPage")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("scriptCard0")));
        QCOMPARE(app.findVisible(QStringLiteral("scriptCard0"), QStringLiteral("scriptRow"))
                     ->property("title"),
                 QVariant(QStringLiteral("Add rule")));

        // Chosen, it is applied: the core is set up with the rule.
        const int before = app.journal().count("setupConfig");
        app.click(QStringLiteral("scriptCard0"));
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().count("setupConfig") > before, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(hasRule(app.journal().lastAcceptedSetup()), 15000);
        const Json applied = app.journal().lastAcceptedSetup();

        // A script that never returns.
        app.click(QStringLiteral("addButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("codeEdit")), 10000);
        STEP(app.fillIn(QStringLiteral("codeEditor"),
                        QStringLiteral("const main = (config) => { for (;;) {} }")));
        STEP(app.fillIn(QStringLiteral("titleField"), QStringLiteral("Loop")));
        app.click(QStringLiteral("saveButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.find(QStringLiteral("editorPage")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("scriptCard1")));

        const int setups = app.journal().count("setupConfig");
        QElapsedTimer clock;
        clock.start();
        app.click(QStringLiteral("scriptCard1"));
        QTRY_VERIFY_WITH_TIMEOUT(app.notice().contains(QLatin1String("stopped")), 15000);
        QVERIFY2(clock.elapsed() >= timings.userScript.count(), qPrintable(app.notice()));
        // Nothing new reached the core: it runs the configuration with the rule.
        QCOMPARE(app.journal().count("setupConfig"), setups);
        QCOMPARE(app.journal().lastAcceptedSetup(), applied);
        QVERIFY(app.clean());
    }

    // The log level chosen on the logs page reaches the running core at once; the lines the
    // core pushes from then on show there at their levels: at "info" a failed connection
    // leaves its info line and its warning, at "warning" only failures show. Lines are found
    // by searching the page for the connection's address.
    void pushedLogsAndLiveLogLevel()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        app.openPage(QStringLiteral("LogsView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("logsView")), 10000);
        const auto chooseLevel = [&app](int option, const QString &level) {
            app.click(QStringLiteral("logLevelButton"));
            const QString line = QStringLiteral("option%1").arg(option);
            QTRY_VERIFY(app.findVisible(line, QStringLiteral("optionText")));
            QCOMPARE(app.findVisible(line, QStringLiteral("optionText"))->property("text"),
                     QVariant(level));
            app.click(line);
            QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("log-level"),
                                      Json(level.toStdString()), 5000);
        };
        const auto search = [&app](const QString &text) {
            app.click(QStringLiteral("searchButton"));
            QTRY_VERIFY(app.findVisible(QStringLiteral("searchField")));
            app.fillIn(QStringLiteral("searchField"), text);
        };
        const auto shown = [&app] {
            return app.textsIn(QStringLiteral("logList"), QStringLiteral("payload"));
        };
        const auto failThrough = [&app](quint16 port) {
            QTcpSocket client;
            QVERIFY(connectThrough(client, app.mixedPort(), port));
        };

        // At the level the application starts with ("error") a failed connection is not shown.
        const quint16 unseen = apprun::freePort();
        STEP(failThrough(unseen));
        STEP(chooseLevel(1, QStringLiteral("info")));
        const quint16 closed = apprun::freePort();
        STEP(failThrough(closed));
        STEP(search(QStringLiteral("127.0.0.1:")));
        const QString target = QStringLiteral("127.0.0.1:%1").arg(closed);
        // (Other connections of the application itself may show as well.)
        const auto linesOf = [&shown](const QString &address) {
            return shown().filter(address).size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(target), 2, 10000);
        QCOMPARE(linesOf(QStringLiteral("127.0.0.1:%1").arg(unseen)), 0);
        // Each line with its level beside it: the connection and its failure.
        const QStringList payloads = shown();
        const QStringList allLevels =
            app.textsIn(QStringLiteral("logList"), QStringLiteral("levelChip"), "label");
        QCOMPARE(allLevels.size(), payloads.size());
        QStringList levels;
        for (qsizetype i = 0; i < payloads.size(); ++i) {
            if (!payloads[i].contains(target))
                continue;
            const bool failure = payloads[i].contains(QLatin1String(" error: "));
            QCOMPARE(allLevels[i], failure ? QStringLiteral("warning") : QStringLiteral("info"));
            levels << allLevels[i];
        }
        QCOMPARE(levels.count(QStringLiteral("warning")), 1);
        // The first close empties the search, the second leaves it.
        app.click(QStringLiteral("closeButton"));
        QTRY_COMPARE(app.textOf(QStringLiteral("searchField")), QString());
        app.click(QStringLiteral("closeButton"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("logLevelButton")));

        // At "warning": a connection that works leaves nothing, one that fails its warning.
        STEP(chooseLevel(2, QStringLiteral("warning")));
        LoopbackHttp origin("x");
        QTcpSocket working;
        QVERIFY(connectThrough(working, app.mixedPort(), origin.port()));
        const quint16 closedAgain = apprun::freePort();
        STEP(failThrough(closedAgain));
        STEP(search(QStringLiteral("127.0.0.1:")));
        QTRY_VERIFY_WITH_TIMEOUT(
            anyContains(shown(), QStringLiteral("127.0.0.1:%1 error").arg(closedAgain)), 10000);
        QCOMPARE(linesOf(QStringLiteral("127.0.0.1:%1").arg(closedAgain)), 1);
        QCOMPARE(linesOf(QStringLiteral("127.0.0.1:%1").arg(origin.port())), 0);
        QVERIFY(app.clean());
    }

    // Settings changed on the tools page's configuration pages reach the running core by
    // their paths, and the core listens on the mixed port typed in.
    void settingsReachTheCore()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        app.click(QStringLiteral("rail_tools"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("toolsView")));
        app.click(QStringLiteral("pageRow_ConfigView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("configView")), 10000);
        app.click(QStringLiteral("sectionRow_GeneralSettingsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("allowLanRow")), 10000);

        app.click(QStringLiteral("allowLanRow"));
        QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("allow-lan"), Json(true), 5000);
        app.click(QStringLiteral("ipv6Row"));
        QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("ipv6"), Json(true), 5000);
        app.click(QStringLiteral("logLevelRow"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("option0")));
        app.click(QStringLiteral("option0"));
        QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("log-level"), Json("debug"), 5000);

        const quint16 port = apprun::freePort();
        app.click(QStringLiteral("portRow"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("portField0")));
        app.fillIn(QStringLiteral("portField0"), QString::number(port));
        app.click(QStringLiteral("submitButton"));
        QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("mixed-port"), Json(port), 5000);
        QTcpSocket client;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                client.abort();
                client.connectToHost(QHostAddress::LocalHost, port);
                return client.waitForConnected(200);
            }(),
            5000);
        QVERIFY(app.clean());
    }

    // A TUN option changed while proxying waits for a restart that its notice offers: the
    // notice's Restart button brings up a new core that takes the profile again.
    void tunOptionChangeRestartsFromTheNotice()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        const std::optional<apprun::CoreChild> core = apprun::coreChildOf(::getpid());
        QVERIFY(core);
        app.click(QStringLiteral("rail_tools"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("toolsView")));
        app.click(QStringLiteral("pageRow_ConfigView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("configView")), 10000);
        app.click(QStringLiteral("sectionRow_NetworkListView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("row_icmpForwarding")), 10000);

        const int setups = app.journal().acceptedSetups();
        app.click(QStringLiteral("row_icmpForwarding"));
        const AppLocalizations &texts = AppLocalizations::instance();
        QTRY_COMPARE_WITH_TIMEOUT(app.notice(), texts.restartTip(), 5000);
        QQuickItem *restart = app.findVisible(QStringLiteral("noticeAction"));
        QVERIFY(restart);
        QCOMPARE(restart->property("text").toString(), texts.restart());
        QCOMPARE(app.journal().acceptedSetups(), setups);

        app.click(restart);
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().acceptedSetups() > setups, 15000);
        const std::optional<apprun::CoreChild> restarted = apprun::coreChildOf(::getpid());
        QVERIFY(restarted);
        QVERIFY(restarted->pid != core->pid);
        QTRY_COMPARE_WITH_TIMEOUT(app.notice(), texts.success(), 10000);
        QVERIFY(app.state().isStart());
        QVERIFY(app.clean());
    }

    // The outbound mode chosen on the dashboard reaches the running core by its path.
    void outboundModeReachesTheCore()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        for (const char *mode : {"global", "direct", "rule"}) {
            app.click(QStringLiteral("mode_") + QLatin1String(mode));
            QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("mode"), Json(mode), 5000);
        }
        QVERIFY(app.clean());
    }

    // A 401 from the panel ends the session: back to the login page with the reason shown,
    // and proxying stopped with the system proxy taken away.
    void panelRefusalLogsOutAndStopsProxying()
    {
        AppFixture app;
        app.writeConfig({{"networkProps", {{"systemProxy", true}}}});
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        const QString mixed = QStringLiteral("127.0.0.1:%1").arg(app.mixedPort());
        QTRY_VERIFY_WITH_TIMEOUT(app.systemProxyIs(mixed), 15000);

        app.restartPanel({QStringLiteral("--status"), QStringLiteral("401")});
        app.click(QStringLiteral("rail_tickets"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("loginPage")), 15000);
        QCOMPARE(app.state().messages()->currentText(), QStringLiteral("登录已过期，请重新登录"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.state().isStart(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(app.systemProxies().join(QString()).isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().count("stopListener") > 0, 5000);
        QVERIFY(app.clean());
    }

    // A geodata file the core cannot update: the sync from the resources page reaches the
    // core, which refuses it, and the user is shown why.
    void geodataSyncErrorIsShown()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(app.logInAsDemo());
        // Folders where the geodata files should be: the core cannot write them.
        for (const QString &name : ClashCore::geoFileNames()) {
            const QString file = QDir(app.appHome()).filePath(name);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 10000);
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
        }

        app.openPage(QStringLiteral("ResourcesView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("resourcesView")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("syncChip")));
        app.click(QStringLiteral("syncChip"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("messageText")), 10000);
        QVERIFY2(app.textOf(QStringLiteral("messageText")).contains(QLatin1String("denied")),
                 qPrintable(app.textOf(QStringLiteral("messageText"))));
        QTRY_VERIFY(app.journal().count("updateGeoData") > 0);
        QVERIFY(app.journal().of("updateGeoData").last().value("reply", "") != "");
        QVERIFY(app.clean());
    }

    // The core killed from outside while proxying: the dashboard shows proxying stopped, and
    // the start button brings a new core up that takes the profile and proxies again.
    void killedCoreIsShownAndStartBringsItBack()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        const std::optional<apprun::CoreChild> core = apprun::coreChildOf(::getpid());
        QVERIFY(core);
        const QString ready =
            AppLocalizations::instance().messageForKey(QStringLiteral("serviceReady"));
        QTRY_VERIFY(app.textOf(QStringLiteral("startText")) != ready);

        ::kill(static_cast<pid_t>(core->pid), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(app.textOf(QStringLiteral("startText")), ready, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!app.state().isStart(), 15000);

        const int setups = app.journal().acceptedSetups();
        QVERIFY(app.startService());
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().acceptedSetups() > setups, 10000);
        const std::optional<apprun::CoreChild> restarted = apprun::coreChildOf(::getpid());
        QVERIFY(restarted);
        QVERIFY(restarted->pid != core->pid);
        // The new core proxies: a connection through the mixed port is answered.
        QTRY_VERIFY_WITH_TIMEOUT(app.journal().count("startListener") >= 2, 10000);
        LoopbackHttp origin("x");
        QTcpSocket client;
        QVERIFY(connectThrough(client, app.mixedPort(), origin.port()));
        QVERIFY(client.readAll().startsWith("HTTP/1.1 200"));
        QVERIFY(app.clean());
    }

    // The language chosen on the tools page's language row and the theme mode on the theme
    // page, as a user switches them; after each switch every main page is opened once (each
    // language, light and dark): each shows, and none leaves a QML warning behind.
    void everyPageInEachLanguageAndTheme()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(app.logInAsDemo());
        const QList<std::pair<const char *, PageLabel>> rail{
            {"rail_shop", PageLabel::shop},
            {"rail_tickets", PageLabel::tickets},
            {"rail_ostrelPanel", PageLabel::ostrelPanel},
            {"rail_tools", PageLabel::tools},
            {"rail_dashboard", PageLabel::dashboard}};
        const QStringList requested{QStringLiteral("RequestsView"),
                                    QStringLiteral("ConnectionsView"),
                                    QStringLiteral("ResourcesView"), QStringLiteral("LogsView")};
        // The options of the language row: the system's, English, Simplified and Traditional
        // Chinese; the theme modes: auto, light, dark.
        const QStringList languages{QString(), QStringLiteral("en"), QStringLiteral("zh_CN"),
                                    QStringLiteral("zh_TC")};
        struct Look {
            const char *locale;
            int themeMode;
        };
        const QList<Look> looks{{"en", 1}, {"zh_CN", 2}, {"zh_TC", 1}, {"en", 2}};
        const QString themeTitle = QStringLiteral("pageRow_ThemeView");
        for (const Look &look : looks) {
            const QString locale = QLatin1String(look.locale);
            app.click(QStringLiteral("rail_tools"));
            QTRY_VERIFY(app.findVisible(QStringLiteral("localeRow")));
            app.click(QStringLiteral("localeRow"));
            const QString option = QStringLiteral("option%1").arg(languages.indexOf(locale));
            QTRY_VERIFY(app.findVisible(option));
            app.click(option);
            QTRY_COMPARE(AppLocalizations::instance().localeName(), locale);
            QTRY_VERIFY(!app.find(option));

            QTRY_VERIFY(app.findVisible(themeTitle));
            app.click(themeTitle);
            const QString mode = QStringLiteral("themeMode%1").arg(look.themeMode);
            QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(mode), 10000);
            app.click(mode);
            QTRY_COMPARE(Theme::instance()->dark(), look.themeMode == 2);
            QTRY_VERIFY(app.findVisible(mode)->property("isSelected").toBool());
            // Back, from the bar of the page the theme page is shown in.
            app.click(
                ScreenHarness::findIn(app.enclosing(app.findVisible(QStringLiteral("themeView")),
                                                    QStringLiteral("routeView")),
                                      QStringLiteral("leadingButton"), true));
            QTRY_VERIFY(!app.find(QStringLiteral("themeView")));

            for (const auto &[entry, label] : rail) {
                app.click(QLatin1String(entry));
                QTRY_COMPARE(app.state().appState().pageLabel, label);
            }
            // The More pages, from their rows on the tools page.
            for (const QString &page : requested) {
                const QString view = page.left(1).toLower() + page.mid(1);
                app.click(QStringLiteral("rail_tools"));
                QTRY_VERIFY(app.findVisible(QStringLiteral("moreRow_") + page));
                app.click(QStringLiteral("moreRow_") + page);
                QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(view), 10000);
                app.click(app.findVisible(view, QStringLiteral("leadingButton")));
                QTRY_VERIFY(!app.find(view));
            }
        }
        QVERIFY(app.clean());
    }

    // What a page opened stays open and working while the window crosses the narrow width
    // both ways, twice: the dashboard's add sheet (adding a card), the script editor with its typed
    // text (its bar inside the window, Back asking about the text, Save saving it), the
    // configuration's general page with the ports dialog open over it (Submit reaching the core,
    // the page's rows still acting), the theme page's choices, and a new ticket's typed form
    // (submitted to the panel).
    void openedRoutesSurviveTheNarrowWidth()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(logInAndStart(app));
        const auto crossTwice = [] {
            for (int round = 0; round < 2; ++round) {
                for (const int width : {480, 1280}) {
                    AppFixture::window()->resize(width, 800);
                    QTRY_COMPARE(Navigator::instance()->mobile(), width == 480);
                    QTest::qWait(50);
                }
            }
        };
        // Drawn whole inside the window.
        const auto inside = [](const QString &name) {
            QQuickItem *item = AppFixture::findVisible(name);
            if (!item)
                return false;
            const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            return QRectF(QPointF(0, 0), AppFixture::window()->size()).contains(drawn);
        };

        // The dashboard's add sheet, in edit mode, over the page's own model.
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("editButton")), 10000);
        const std::size_t cards = app.state().config().appSetting.dashboardWidgets.size();
        app.click(QStringLiteral("editButton"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("addCardButton")));
        app.click(QStringLiteral("addCardButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("addCardsBody")), 10000);
        STEP(crossTwice());
        QTRY_VERIFY(inside(QStringLiteral("addCard")));
        app.click(QStringLiteral("addCard"));
        QTRY_COMPARE(app.state().config().appSetting.dashboardWidgets.size(), cards + 1);
        if (app.findVisible(QStringLiteral("addCardsBody"))) {
            app.key(Qt::Key_Escape);
            QTRY_VERIFY(!app.findVisible(QStringLiteral("addCardsBody")));
        }
        app.click(QStringLiteral("editButton"));
        QTRY_VERIFY(!app.findVisible(QStringLiteral("addCardButton")));

        // The script editor over the scripts page.
        STEP(openScripts(app));
        app.click(QStringLiteral("addButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("codeEdit")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("codeEdit"))->hasActiveFocus());
        app.type(QStringLiteral("// kept"));
        const QString typed = app.textOf(QStringLiteral("codeEdit"));
        STEP(crossTwice());
        for (const char *control :
             {"editorBack", "titleField", "saveButton", "importButton", "moreButton"})
            QTRY_VERIFY2(inside(QLatin1String(control)), control);
        QCOMPARE(app.textOf(QStringLiteral("codeEdit")), typed);
        // With TAVRIX_SHOTS_DIR set (under xvfb-run), the editor as drawn after the crossings.
        if (const QString shots = qEnvironmentVariable("TAVRIX_SHOTS_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            QVERIFY(AppFixture::window()->grabWindow().save(
                QDir(shots).filePath(QStringLiteral("editor-after-resize.png"))));
        }
        app.click(QStringLiteral("editorBack"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("messageText")));
        app.key(Qt::Key_Escape);
        QTRY_VERIFY(!app.findVisible(QStringLiteral("messageText")));
        STEP(app.fillIn(QStringLiteral("titleField"), QStringLiteral("Kept")));
        app.click(QStringLiteral("saveButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.find(QStringLiteral("editorPage")), 10000);
        QTRY_VERIFY(app.findVisible(QStringLiteral("scriptCard0")));
        QCOMPARE(app.state().config().scriptProps.scripts.size(), std::size_t(1));
        app.key(Qt::Key_Escape);
        QTRY_VERIFY(!app.findVisible(QStringLiteral("scriptsView")));

        // The ports dialog over the general page, over the configuration list.
        QTRY_VERIFY(app.findVisible(QStringLiteral("pageRow_ConfigView")));
        app.click(QStringLiteral("pageRow_ConfigView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("configView")), 10000);
        app.click(QStringLiteral("sectionRow_GeneralSettingsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("allowLanRow")), 10000);
        app.click(QStringLiteral("portRow"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("portField0")));
        const quint16 port = apprun::freePort();
        STEP(app.fillIn(QStringLiteral("portField0"), QString::number(port)));
        STEP(crossTwice());
        QTRY_VERIFY(inside(QStringLiteral("submitButton")));
        app.click(QStringLiteral("submitButton"));
        QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("mixed-port"), Json(port), 5000);
        QTRY_VERIFY(!app.findVisible(QStringLiteral("portField0")));
        STEP(crossTwice());
        QTRY_VERIFY(inside(QStringLiteral("allowLanRow")));
        app.click(QStringLiteral("allowLanRow"));
        QTRY_COMPARE_WITH_TIMEOUT(app.journal().lastUpdateOf("allow-lan"), Json(true), 5000);
        app.key(Qt::Key_Escape);
        QTRY_VERIFY(!app.findVisible(QStringLiteral("allowLanRow")));
        QTRY_VERIFY(inside(QStringLiteral("sectionRow_GeneralSettingsPage")));
        app.key(Qt::Key_Escape);
        QTRY_VERIFY(!app.findVisible(QStringLiteral("configView")));

        // The theme page's choices.
        QTRY_VERIFY(app.findVisible(QStringLiteral("pageRow_ThemeView")));
        app.click(QStringLiteral("pageRow_ThemeView"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("themeView")), 10000);
        STEP(crossTwice());
        for (int mode = 0; mode < 3; ++mode)
            QTRY_VERIFY(inside(QStringLiteral("themeMode%1").arg(mode)));
        app.key(Qt::Key_Escape);
        QTRY_VERIFY(!app.findVisible(QStringLiteral("themeView")));

        // A new ticket's typed form, opened by name from the tickets page (which the narrow
        // layout does not offer).
        app.click(QStringLiteral("rail_tickets"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("addTicket")), 10000);
        app.click(QStringLiteral("addTicket"));
        QTRY_VERIFY_WITH_TIMEOUT(app.routeShown(QStringLiteral("subjectField")), 10000);
        STEP(app.fillIn(QStringLiteral("subjectField"), QStringLiteral("Slow at night")));
        STEP(app.fillIn(QStringLiteral("descriptionField"), QStringLiteral("it is slow at night")));
        STEP(crossTwice());
        QTRY_VERIFY(inside(QStringLiteral("submitButton")));
        QCOMPARE(app.textOf(QStringLiteral("subjectField")), QStringLiteral("Slow at night"));
        app.click(QStringLiteral("submitButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.findVisible(QStringLiteral("subjectField")), 10000);
        QVERIFY(app.clean());
    }

    // The sheets and dialogs that the dashboard and the proxies page load only when first
    // asked for open from their pages, and close, without a warning.
    void sheetsAndDialogsOpenWhenFirstAsked()
    {
        AppFixture app;
        app.startPanel();
        app.start();
        STEP(app.logInAsDemo());
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("dashboardView")), 10000);
        const auto escapeFrom = [&app](const QString &shown) {
            QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(shown), 10000);
            app.key(Qt::Key_Escape);
            QTRY_VERIFY(!app.findVisible(shown));
        };

        // The TUN card's sheet, from the row under its switch.
        const QString tun =
            QStringLiteral("switchCard_") + QString::number(int(DashboardWidget::tunButton));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(tun, QStringLiteral("cardRowLabel")), 10000);
        app.click(app.findVisible(tun, QStringLiteral("cardRowLabel")));
        STEP(escapeFrom(QStringLiteral("networkRowsSheet")));
        // The choices of the network detection card, from its gear.
        app.click(QStringLiteral("detectionSettings"));
        STEP(escapeFrom(QStringLiteral("choice_refresh")));
        // The title dialog (a long press on the edit button).
        QQuickItem *dashboard = app.findVisible(QStringLiteral("dashboardView"));
        QVERIFY(QMetaObject::invokeMethod(dashboard, "openTitleDialog"));
        STEP(escapeFrom(QStringLiteral("titleField")));
        // The editable grid and its add sheet.
        app.click(QStringLiteral("editButton"));
        QTRY_VERIFY(app.findVisible(QStringLiteral("dashboardEditGrid")));
        app.click(QStringLiteral("addCardButton"));
        STEP(escapeFrom(QStringLiteral("addCardsBody")));
        app.click(QStringLiteral("editButton"));
        QTRY_VERIFY(!app.findVisible(QStringLiteral("dashboardEditGrid")));
        // A message asked for below the interface, and the restart question of the start
        // card (a long press while running).
        app.showMessage(QStringLiteral("A message"));
        STEP(escapeFrom(QStringLiteral("messageText")));
        QVERIFY(app.startService());
        QVERIFY(QMetaObject::invokeMethod(app.findVisible(QStringLiteral("startButtonCard")),
                                          "askRestart"));
        STEP(escapeFrom(QStringLiteral("messageText")));

        // The sheets of the proxies page's more-menu.
        app.click(QStringLiteral("nodeSelectionCard"));
        QTRY_VERIFY_WITH_TIMEOUT(app.findVisible(QStringLiteral("proxiesView")), 10000);
        const QList<std::pair<const char *, const char *>> sheets{
            {"settings", "proxiesSettingsSheet"},
            {"providers", "providersView"},
            {"advancedSettings", "proxiesAdvancedSettings"},
            {"iconConfiguration", "iconConfigView"}};
        for (const auto &[entry, sheet] : sheets) {
            QVERIFY(QMetaObject::invokeMethod(app.findVisible(QStringLiteral("proxiesView")),
                                              "openMenuEntry",
                                              Q_ARG(QVariant, QString::fromLatin1(entry))));
            STEP(escapeFrom(QLatin1String(sheet)));
            QVERIFY(app.findVisible(QStringLiteral("proxiesView")));
        }
        QVERIFY(app.clean());
    }
};

TAVRIX_SCENARIO_MAIN(TestScenarios)
#include "tst_scenarios.moc"
