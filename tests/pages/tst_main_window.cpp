#include "application.h"
#include "common/config/app_config.h"
#include "support/qml_warning_guard.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <csignal>
#include <optional>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY(Application::loadAppConfig());
    }

    void loadsWithoutWarningsAndShowsAppName()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(engine);
        engine.setInitialProperties({{QStringLiteral("appName"), Application::appName()}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Tavrix"));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }

    // The name comes from the loaded asset configuration, whatever the asset file holds.
    void windowTitleIsTheConfiguredName_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("title");
        QTest::newRow("configured") << true << QStringLiteral("Brandname");
        QTest::newRow("nothing loaded") << false << QStringLiteral("App");
    }

    void windowTitleIsTheConfiguredName()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, title);
        const std::optional<AppConfig> shipped = AppConfig::instance();
        const auto restore = qScopeGuard([shipped] { AppConfig::setInstance(shipped); });
        std::optional<AppConfig> config;
        if (loaded) {
            config = shipped;
            config->appName = title;
        }
        AppConfig::setInstance(config);
        Application app;
        QVERIFY(app.start());
        const auto windows = QGuiApplication::topLevelWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first()->title(), title);
    }

    void closingTheWindowEndsTheEventLoop()
    {
        Application app;
        QVERIFY(app.start());
        const auto windows = QGuiApplication::topLevelWindows();
        QCOMPARE(windows.size(), 1);
        QTimer::singleShot(0, windows.first(), &QWindow::close);
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void applicationEndsCleanlyOnSigterm()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        QProcess tavrix;
        tavrix.setProcessEnvironment(environment);
        tavrix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavrix.start(qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/tavrix"), {});
        QVERIFY(tavrix.waitForStarted(10000));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += tavrix.readAllStandardOutput())
                                     .contains("[APP] [Init] the main window is up"),
                                 30000);
        ::kill(static_cast<pid_t>(tavrix.processId()), SIGTERM);
        QVERIFY(tavrix.waitForFinished(30000));
        QCOMPARE(tavrix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavrix.exitCode(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
