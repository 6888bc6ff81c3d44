#include "application.h"
#include "support/qml_warning_guard.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void loadsWithoutWarningsAndShowsAppName()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(engine);
        engine.setInitialProperties(
            {{QStringLiteral("appName"), Application::appNameFromAssets()}});
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Tavrix"));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
