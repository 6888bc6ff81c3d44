// The core's screens over the application's own services: the cells, the controller, the
// one listener of pushed messages and the stand-in core.
#include "clash/clash_message.h"
#include "common/async/timings.h"
#include "controller/clash_manager.h"
#include "pages/core_screens.h"
#include "support/controller_rig.h"
#include "views/connections/connections_view_model.h"
#include "views/logs/logs_view_model.h"
#include "views/resources/geo_items_model.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The stand-in core with a journal, the application's state, controller and core manager,
// and the screens' services over them. The profile lets everything through DIRECT on a
// mixed port of its own.
struct App {
    static Config initialConfig(quint16 mixedPort)
    {
        Config initial;
        Profile profile;
        profile.id = QStringLiteral("direct");
        initial.profiles = {profile};
        initial.currentProfileId = profile.id;
        initial.patchClashConfig.mixedPort = mixedPort;
        initial.appSetting.openLogs = true;
        initial.patchClashConfig.logLevel = LogLevel::info;
        return initial;
    }
    ~App()
    {
        screens.reset();
        manager.reset();
    }

    // Initialises the core, applies the profile and starts proxying.
    void start()
    {
        QVERIFY(live.waitConnected());
        rig = std::make_unique<ControllerRig>(*live.service, dir.path(), initialConfig(mixedPort),
                                              [](const QString &) {
                                                  return Json{{"proxies", Json::array()},
                                                              {"proxy-groups", Json::array()},
                                                              {"rules", {"MATCH,DIRECT"}}};
                                              });
        QVERIFY(runTask(rig->core.init(true, 1)));
        manager = std::make_unique<ClashManager>(
            ClashManager::Services{state(), *app(), rig->config, rig->view, rig->core, hub,
                                   rig->debouncer, rig->controller});
        runToEnd(rig->controller.applyProfile(true));
        runToEnd(state().handleStart(std::vector<UpdateLoop::Task>{}));
        screens = std::make_unique<CoreScreens>(
            CoreScreens::Services{state(), *app(), rig->config, rig->view, rig->core, dir.path(),
                                  [this] { return &rig->controller; }});
    }
    GlobalState &state() const { return rig->state; }
    AppStateCells *app() const { return &rig->app; }

    ClashMessage hub;
    LiveCore live{&hub};
    const QTemporaryDir &dir = live.dir;
    quint16 mixedPort = freePort();
    std::unique_ptr<ControllerRig> rig;
    std::unique_ptr<ClashManager> manager;
    std::unique_ptr<CoreScreens> screens;
};

} // namespace

class TestCoreScreens : public QObject {
    Q_OBJECT

private slots:
    // A connection through the mixed port to a loopback server shows on the connections
    // page and closing it there ends it; the request it made shows on the requests side too.
    void connectionShowsAndCloses()
    {
        App a;
        a.start();
        ScopedTimings timings(Timings::current().scaled(0.2));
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

    // A warning the core pushes (a connection that cannot be made) reaches the logs page.
    void pushedWarningShowsInTheLogs()
    {
        App a;
        a.start();
        LogsViewModel model;
        model.setSource(&a.screens->logs());
        model.setKeywords({QStringLiteral("warning")});
        QCOMPARE(model.count(), 0);
        const quint16 closed = freePort();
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
};

QTEST_MAIN(TestCoreScreens)
#include "tst_core_screens.moc"
