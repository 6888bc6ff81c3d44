// The core's screens over the application's own services: the cells, the controller, the
// one listener of pushed messages and the stand-in core.
#include "common/async/timings.h"
#include "controller/proxy_groups.h"
#include "l10n/app_localizations.h"
#include "models/group.h"
#include "state/message_manager.h"
#include "support/core_screens_rig.h"
#include "views/connections/connections_view_model.h"
#include "views/logs/logs_view_model.h"
#include "views/proxies/proxies_view_model.h"
#include "views/resources/geo_items_model.h"
#include "views/settings/settings_source.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

using App = CoreScreensRig;

class TestCoreScreens : public QObject {
    Q_OBJECT

private slots:
    // A connection through the mixed port to a loopback server shows on the connections
    // page and closing it there ends it; the request it made shows on the requests side too.
    void connectionShowsAndCloses()
    {
        App a;
        a.start();
        ScopedTimings timings(withRepliesPastTheTest(Timings::current().scaled(0.2)));
        QTcpServer origin;
        QVERIFY(origin.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, a.mixedPort);
        QVERIFY(client.waitForConnected(3000));
        client.write(QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                         .arg(origin.serverPort())
                         .toLatin1());
        QTRY_VERIFY(origin.hasPendingConnections());
        QTcpSocket *upstream = origin.nextPendingConnection();

        ConnectionsViewModel model;
        model.setSource(&a.screens->connections());
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 1, 5000);
        const TrackerInfo shown = *model.connections()->rows().front();
        QCOMPARE(shown.metadata.destinationPort, QString::number(origin.serverPort()));
        QCOMPARE(shown.chains, QStringList{"DIRECT"});
        QTRY_VERIFY(!a.app()->requests()->value().empty());

        model.closeConnection(shown.id);
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(upstream->state() == QAbstractSocket::UnconnectedState, 5000);
    }

    // A filter that goes past its limit in the core's setup leaves its group without members:
    // the core names the group, and the user reads it in a notice in their language.
    void trippedLimitIsNoticed()
    {
        App a;
        const std::string runaway = std::string(40, 'a') + "!";
        a.profile = {{"proxies",
                      {{{"name", "HK 01"}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", 9}},
                       {{"name", runaway}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", 9}}}},
                     {"proxy-groups",
                      {{{"name", "Runaway"},
                        {"type", "select"},
                        {"include-all-proxies", true},
                        {"filter", "^(a|aa)+$|HK"}}}},
                     {"rules", {"MATCH,DIRECT"}}};
        a.start();
        QTRY_COMPARE_WITH_TIMEOUT(
            a.state().messages()->currentText(),
            AppLocalizations::instance().proxyGroupsPastLimit(QStringLiteral("Runaway")), 10000);
        // The group holds what a real core's holds when nothing is left.
        const Group *group = findGroup(a.app()->groups()->value(), QStringLiteral("Runaway"));
        QVERIFY(group);
        QCOMPARE(group->all.size(), qsizetype(1));
        QCOMPARE(group->all.front().name, QStringLiteral("COMPATIBLE"));
    }

    // A warning the core pushes (a connection that cannot be made) reaches the logs page.
    void pushedWarningShowsInTheLogs()
    {
        App a;
        a.start();
        LogsViewModel model;
        model.setSource(&a.screens->logs());
        model.setKeywords({QStringLiteral("warning")});
        QCOMPARE(model.count(), 0);
        const quint16 closed = freeLoopbackPort();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, a.mixedPort);
        QVERIFY(client.waitForConnected(3000));
        client.write(
            QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1\r\n\r\n").arg(closed).toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(model.count(), 1, 5000);
        const Log warning = model.lines()->rows().front();
        QCOMPARE(warning.logLevel, LogLevel::warning);
        QVERIFY2(warning.payload.contains(QStringLiteral(":%1").arg(closed)),
                 qPrintable(warning.payload));
    }

    // A new log level goes to the running core; the export runs under the controller's
    // user-operation wrapper and writes every line.
    void logLevelAndExport()
    {
        App a;
        a.start();
        LogsViewModel model;
        model.setSource(&a.screens->logs());
        model.setLogLevel(QStringLiteral("debug"));
        QTRY_COMPARE_WITH_TIMEOUT(a.live.journal().lastUpdateOf("log-level"), Json("debug"), 5000);

        const QString path = a.dir.filePath(QStringLiteral("export/logs.log"));
        model.exportTo(QUrl::fromLocalFile(path));
        QTRY_VERIFY(QFile::exists(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), qsizetype(a.app()->logs()->value().size()));
        QVERIFY(lines.front().startsWith("Log(logLevel: LogLevel."));
    }

    // Restarting the core from the settings page runs through the controller to its end: the
    // core is set up afresh and the success notice shows.
    void restartFromSettings()
    {
        App a;
        a.start();
        const int setups = a.live.journal().acceptedSetups();
        a.screens->settings().restartCore();
        QTRY_COMPARE_WITH_TIMEOUT(a.state().messages()->currentText(),
                                  AppLocalizations::instance().success(), 10000);
        QVERIFY(a.live.journal().acceptedSetups() > setups);
    }

    // A geodata sync reaches the core, which records it.
    void geodataSyncReachesTheCore()
    {
        App a;
        a.start();
        GeoItemsModel model;
        model.setSource(&a.screens->resources());
        model.sync(3);
        const auto asnSynced = [&a] {
            for (const Json &entry : a.live.journal().of("updateGeoData")) {
                if (entry.dump().find("ASN.mmdb") != std::string::npos)
                    return entry.value("reply", "-") == "";
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asnSynced(), 5000);
        QTRY_VERIFY(!model.index(3).data(GeoItemsModel::BusyRole).toBool());
        QVERIFY(!model.index(3).data(GeoItemsModel::FileDescRole).toString().isEmpty());
    }

    // A card's pick reaches the core after the debounce; a delay test of the current group
    // against loopback listeners never has more tests running than the concurrency limit,
    // and every proxy ends with its measured delay.
    void proxyPickAndDelayTest()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        connect(&listener, &QTcpServer::newConnection, &listener, [&listener] {
            while (QTcpSocket *socket = listener.nextPendingConnection())
                socket->deleteLater();
        });
        App a;
        Json proxies = Json::array();
        Json members = Json::array();
        for (int i = 1; i <= 20; ++i) {
            const std::string name = "node " + std::to_string(i);
            proxies.push_back({{"name", name},
                               {"type", "ss"},
                               {"server", "127.0.0.1"},
                               {"port", listener.serverPort()}});
            members.push_back(name);
        }
        a.profile["proxies"] = proxies;
        a.profile["proxy-groups"] = Json::array(
            {{{"name", "Proxy"}, {"type", "select"}, {"hidden", false}, {"proxies", members}}});
        a.start();
        ScopedTimings timings(withRepliesPastTheTest(Timings::current().scaled(0.2)));
        runToEnd(a.rig->controller.groups().updateGroups());
        QTRY_VERIFY(!a.app()->groups()->value().empty());

        ProxiesViewModel model;
        model.setSource(&a.screens->proxies());
        QTRY_COMPARE(model.tabs()->nameAt(0), QStringLiteral("Proxy"));
        QSignalSpy closed(&model, &ProxiesViewModel::closeRequested);
        model.select(QStringLiteral("Proxy"), QStringLiteral("node 7"));
        QCOMPARE(closed.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(a.live.journal().count("changeProxy"), 1, 5000);
        const Json pick = a.live.journal().of("changeProxy").front();
        QCOMPARE(pick["data"].value("group-name", ""), "Proxy");
        QCOMPARE(pick["data"].value("proxy-name", ""), "node 7");

        int mostRunning = 0;
        const auto countRunning = [&a, &mostRunning] {
            int running = 0;
            for (const auto &[url, delays] : a.app()->delayDataSource()->value()) {
                for (const auto &[name, delay] : delays)
                    running += delay == 0 ? 1 : 0;
            }
            mostRunning = std::max(mostRunning, running);
        };
        connect(a.app()->delayDataSource(), &StateCell::valueChanged, &model, countRunning);
        model.delayTestCurrentGroup();
        QVERIFY(model.testing());
        QTRY_VERIFY_WITH_TIMEOUT(!model.testing(), 10000);
        QCOMPARE(mostRunning, a.rig->config.proxiesStyleSetting()->value().concurrencyLimit);
        const auto &delays = a.app()->delayDataSource()->value();
        QCOMPARE(delays.size(), std::size_t(1));
        QCOMPARE(delays.begin()->second.size(), std::size_t(20));
        for (const auto &[name, delay] : delays.begin()->second)
            QVERIFY2(delay && *delay > 0, qPrintable(name));
    }
};

QTEST_MAIN(TestCoreScreens)
#include "tst_core_screens.moc"
