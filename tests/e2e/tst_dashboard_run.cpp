// The application as main() builds it, offscreen in a fresh home, against the demo panel, the
// stand-in core and the stand-in macOS tools: after the panel login the dashboard's start
// button starts proxying (the system proxy points at the mixed port while it runs), traffic
// sent through the mixed port shows on the speed and traffic cards, and a second click stops
// proxying and takes the system proxy away again.

#include "application.h"
#include "common/base/app_path.h"
#include "common/config/app_config.h"
#include "l10n/app_localizations.h"
#include "ostrel_panel/panel_test_support.h"
#include "pages/root_screens.h"
#include "state.h"
#include "support/qml_warning_guard.h"
#include "support/screen_harness.h"
#include "widgets/app_navigator_foreign.h"

#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

namespace {
using Json = nlohmann::ordered_json;
constexpr int kMixedPort = 17893;

QQuickWindow *mainWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            return quick;
    }
    return nullptr;
}

QQuickItem *findVisible(const char *name)
{
    QQuickWindow *window = mainWindow();
    return window ? ScreenHarness::findIn(window->contentItem(), QLatin1String(name), true)
                  : nullptr;
}

void click(QQuickItem *item)
{
    QTest::mouseClick(mainWindow(), Qt::LeftButton, {},
                      item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
}

void fillIn(const char *field, const QString &text)
{
    QQuickItem *item = findVisible(field);
    QVERIFY(item);
    QQuickItem *input = ScreenHarness::findIn(item, QStringLiteral("input"));
    QVERIFY(input);
    input->setProperty("text", QString());
    input->forceActiveFocus();
    for (const QChar c : text) {
        const ushort code = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, mainWindow(),
                            code < 0x7f ? Qt::Key(code) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

// The web proxy of every service of the stand-in tools, as "host:port", or "" when off.
QStringList systemProxies()
{
    QFile file(
        QDir(AppPath::instance().homeDirPath()).filePath(QStringLiteral("macos_standins.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Json state = Json::parse(file.readAll().toStdString(), nullptr, false);
    QStringList out;
    for (const Json &service : state.value("services", Json::array())) {
        const Json &proxy = service.value("webProxy", Json::object());
        out << (proxy.value("enabled", false)
                    ? QStringLiteral("%1:%2")
                          .arg(QString::fromStdString(proxy.value("server", "")))
                          .arg(proxy.value("port", 0))
                    : QString());
    }
    return out;
}

bool allSetTo(const QStringList &proxies, const QString &value)
{
    return !proxies.isEmpty() &&
           std::ranges::all_of(proxies, [&](const QString &p) { return p == value; });
}

QString text(const char *name)
{
    QQuickItem *item = findVisible(name);
    return item ? item->property("text").toString() : QString();
}
} // namespace

class TestDashboardRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QQuickStyle::setStyle(QStringLiteral("Material"));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(Application::loadAppConfig());
        AppPath::Roots roots;
        roots.supportDirectory = m_home.filePath(QStringLiteral("support"));
        roots.downloadsDirectory = m_home.filePath(QStringLiteral("downloads"));
        roots.temporaryDirectory = m_home.filePath(QStringLiteral("tmp"));
        roots.executableDirectory = qEnvironmentVariable("TAVRIX_BIN_DIR");
        for (const QString &dir :
             {roots.supportDirectory, roots.downloadsDirectory, roots.temporaryDirectory})
            QVERIFY(QDir().mkpath(dir));
        AppPath::setInstanceRoots(roots);
        // The system proxy follows proxying; the mixed port is one of the test's own.
        QDir().mkpath(QFileInfo(AppPath::instance().sharedPreferencesPath()).absolutePath());
        QFile preferences(AppPath::instance().sharedPreferencesPath());
        QVERIFY(preferences.open(QIODevice::WriteOnly));
        const Json config = {{"appSetting",
                              {{"dashboardWidgets", Json::array({"planInfo", "networkSpeed",
                                                                 "startButton", "trafficUsage"})}}},
                             {"networkProps", {{"systemProxy", true}}},
                             {"patchClashConfig", {{"mixed-port", kMixedPort}}}};
        preferences.write(QByteArray::fromStdString(Json{{"config", config.dump()}}.dump()));
    }

    void startTrafficStop()
    {
        auto panel = std::make_unique<DemoPanelProcess>();
        QVERIFY(panel->isRunning());
        std::optional<AppConfig> config = AppConfig::instance();
        config->apiBaseUrls = {panel->baseUrl()};
        AppConfig::setInstance(config);

        Application app;
        AppNavigatorForeign::setInstance(app.navigator());
        RootScreens::install(app);
        QVERIFY(app.acquireInstanceLock());
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("loginPage"), 30000);
        QmlWarningGuard guard(*qmlEngine(findVisible("loginPage")));
        mainWindow()->resize(1280, 800);
        fillIn("emailField", QStringLiteral("demo@tavrix.local"));
        fillIn("passwordField", QStringLiteral("tavrix-demo"));
        QTest::keyClick(mainWindow(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("dashboardView"), 15000);
        GlobalState &state = *app.globalState();
        QTRY_VERIFY_WITH_TIMEOUT(state.lastSuccessfulSetupParams.has_value(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible("startButtonCard")->isEnabled(), 15000);
        QVERIFY(!state.isStart());
        QTRY_VERIFY(!allSetTo(systemProxies(), QStringLiteral("127.0.0.1:%1").arg(kMixedPort)));

        // Start: the system proxy points at the mixed port.
        click(findVisible("startButtonCard"));
        QTRY_VERIFY_WITH_TIMEOUT(state.isStart(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            allSetTo(systemProxies(), QStringLiteral("127.0.0.1:%1").arg(kMixedPort)), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(text("startText").contains(QLatin1Char(':')), 5000);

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
        client.connectToHost(QHostAddress::LocalHost, kMixedPort);
        QVERIFY(client.waitForConnected(5000));
        client.write(QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                         .arg(target.serverPort())
                         .toLatin1());
        QTRY_VERIFY_WITH_TIMEOUT(client.bytesAvailable() > 0, 5000);
        QVERIFY(client.readAll().contains("200"));
        const QByteArray payload(256 * 1024, 'x');
        client.write(payload);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), payload.size(), 10000);
        QVERIFY(findVisible("speedText"));
        QCOMPARE(text("speedText"), QStringLiteral("↑ 0.00B/s   ↓ 0.00B/s"));
        QTRY_VERIFY_WITH_TIMEOUT(text("speedText") != QStringLiteral("↑ 0.00B/s   ↓ 0.00B/s"),
                                 10000);
        const auto points = findVisible("speedChart")->property("points").value<QList<QPointF>>();
        QVERIFY(std::ranges::any_of(points, [](const QPointF &p) { return p.y() > 0; }));
        // The totals: upload and download both counted.
        QQuickItem *upload = findVisible("uploadTotal");
        QVERIFY(upload);
        QTRY_VERIFY_WITH_TIMEOUT(
            ScreenHarness::findIn(upload, QStringLiteral("value"))->property("text") != "0.00",
            5000);
        client.disconnectFromHost();

        // Stop once the click lock has passed: the system proxy goes.
        QTest::qWait(1100);
        click(findVisible("startButtonCard"));
        QTRY_VERIFY_WITH_TIMEOUT(!state.isStart(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::ranges::all_of(systemProxies(), [](const QString &p) { return p.isEmpty(); }),
            15000);
        QCOMPARE(text("startText"),
                 AppLocalizations::instance().messageForKey(QStringLiteral("serviceReady")));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }
};

QTEST_MAIN(TestDashboardRun)
#include "tst_dashboard_run.moc"
