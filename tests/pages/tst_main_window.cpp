#include "application.h"
#include "common/config/app_config.h"
#include "support/qml_warning_guard.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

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
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setInitialProperties({{QStringLiteral("appName"), Application::appName()}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), title);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
