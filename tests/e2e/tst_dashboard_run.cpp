// The application as main() builds it, offscreen in a fresh home, against the demo panel, the
// stand-in core and the stand-in macOS tools: after the panel login the dashboard's start
// button starts proxying (the system proxy points at the mixed port while it runs), traffic
// sent through the mixed port shows on the speed and traffic cards, and a second click stops
// proxying and takes the system proxy away again.

#include "support/app_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
using Json = nlohmann::ordered_json;
const QString kIdleSpeed = QStringLiteral("↑ 0.00B/s   ↓ 0.00B/s");
} // namespace

class TestDashboardRun : public QObject {
    Q_OBJECT

private slots:
    void startTrafficStop()
    {
        AppFixture app;
        // The system proxy follows proxying.
        app.writeConfig({{"appSetting",
                          {{"dashboardWidgets", Json::array({"planInfo", "networkSpeed",
                                                             "startButton", "trafficUsage"})}}},
                         {"networkProps", {{"systemProxy", true}}}});
        app.startPanel();
        app.start();
        app.logInAsDemo();
        QVERIFY(!app.state().isStart());
        const QString mixed = QStringLiteral("127.0.0.1:%1").arg(app.mixedPort());
        QVERIFY(!app.systemProxyIs(mixed));

        // Start: the system proxy points at the mixed port, the card shows the run time.
        QVERIFY(app.startService());
        QTRY_VERIFY_WITH_TIMEOUT(app.systemProxyIs(mixed), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(app.textOf(QStringLiteral("startText")).contains(':'), 5000);
        // Nothing went through yet.
        QCOMPARE(app.textOf(QStringLiteral("speedText")), kIdleSpeed);

        // Bytes through the mixed port to a server of the test's own.
        QTcpServer target;
        QVERIFY(target.listen(QHostAddress::LocalHost));
        QByteArray received;
        connect(&target, &QTcpServer::newConnection, &target, [&] {
            QTcpSocket *peer = target.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [peer, &received] {
                const QByteArray bytes = peer->readAll();
                received += bytes;
                peer->write(QByteArray(bytes.size(), 'r'));
            });
        });
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, app.mixedPort());
        QVERIFY(client.waitForConnected(5000));
        client.write(QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                         .arg(target.serverPort())
                         .toLatin1());
        QTRY_VERIFY_WITH_TIMEOUT(client.bytesAvailable() > 0, 5000);
        QVERIFY(client.readAll().contains("200"));
        const QByteArray payload(256 * 1024, 'x');
        client.write(payload);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), payload.size(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(app.textOf(QStringLiteral("speedText")) != kIdleSpeed, 10000);
        const auto points = app.findVisible(QStringLiteral("speedChart"))
                                ->property("points")
                                .value<QList<QPointF>>();
        QVERIFY(std::ranges::any_of(points, [](const QPointF &p) { return p.y() > 0; }));
        // The totals: upload and download both counted.
        QTRY_VERIFY_WITH_TIMEOUT(
            app.findVisible(QStringLiteral("uploadTotal"), QStringLiteral("value"))
                    ->property("text") != "0.00",
            5000);
        client.disconnectFromHost();

        // Stop once the start button takes clicks again: the system proxy goes.
        QVERIFY(app.stopService());
        QTRY_VERIFY_WITH_TIMEOUT(app.systemProxies().join(QString()).isEmpty(), 15000);
        QVERIFY(app.clean());
    }
};

QTEST_MAIN(TestDashboardRun)
#include "tst_dashboard_run.moc"
