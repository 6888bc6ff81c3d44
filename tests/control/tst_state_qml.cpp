/*
 * Checks that the GlobalState singleton seen from QML is the C++ object set as the process
 * instance. A small component binds to it, a notice shown from C++ must reach the binding, and the
 * object must still be usable once the engine is gone.
 */
#include "state/message_manager.h"
#include "state/state.h"
#include "support/qml_warning_guard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// A statically linked QML module needs this reference, or its registration may be left out of the
// program and the import fails.
Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)

class TestStateQml : public QObject {
    Q_OBJECT
private slots:
    void singletonIsTheProcessInstance()
    {
        GlobalState state;
        // Set before an engine exists, so the first lookup of the singleton already finds this
        // object.
        GlobalState::setProcessInstance(&state);
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QmlWarningGuard guard(engine);
            QQmlComponent component(&engine);
            component.setData(R"(
                import QtQml
                import Tavrix.Pages
                QtObject {
                    property bool running: GlobalState.isStart
                    property string notice: GlobalState.messages.currentText
                    property bool loopActive: GlobalState.updateLoop.active
                })",
                              QUrl());
            std::unique_ptr<QObject> root(component.create());
            QVERIFY2(root, qPrintable(component.errorString()));
            QCOMPARE(root->property("running").toBool(), false);
            state.showNotifier(QStringLiteral("Profile updated"));
            QCOMPARE(root->property("notice").toString(), QStringLiteral("Profile updated"));
            QCOMPARE(root->property("loopActive").toBool(), false);
            QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
        }
        // The engine did not own it.
        QCOMPARE(state.messages()->currentText(), QStringLiteral("Profile updated"));
        // Cleared while state is still alive, so the process instance does not point at a
        // destroyed local.
        GlobalState::setProcessInstance(nullptr);
    }
};

QTEST_MAIN(TestStateQml)
#include "tst_state_qml.moc"
