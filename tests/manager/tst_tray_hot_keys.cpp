/*
 * Checks that clicks in the tray and presses of global hot keys end in the right controller
 * operations. TrayManager and HotKeyManager are driven through signals, cells and a recording
 * platform, and RecordingOperations keeps the names of the calls they make. The tray part reacts
 * within the emitting call, while hot keys are registered asynchronously, so those tests wait
 * until the manager is no longer busy before they look at the platform.
 */
#include "common/async/timings.h"
#include "common/desktop/render.h"
#include "common/desktop/system_tray.h"
#include "manager/hot_key_manager.h"
#include "manager/recording_operations.h"
#include "manager/tray_manager.h"
#include "plugins/recording_hot_key_platform.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {
// These codes reach the platform unchanged: the test compares SystemHotKey::usageCode with kKeyA
// and presses keys by the same values.
constexpr int kKeyA = 0x00070004;
constexpr int kKeyS = 0x00070016;
constexpr int kKeyF1 = 0x0007003A;

// An empty key or an empty modifier list is allowed here on purpose; it yields the incomplete
// bindings that the manager has to skip.
HotKeyAction binding(HotAction action, std::optional<int> key,
                     std::initializer_list<KeyboardModifier> modifiers)
{
    HotKeyAction result;
    result.action = action;
    result.key = key;
    for (KeyboardModifier modifier : modifiers)
        result.modifiers.insert(modifier);
    return result;
}

TrayState trayState(bool isStart)
{
    TrayState state;
    state.isStart = isStart;
    return state;
}
} // namespace

class TestTrayHotKeys : public QObject {
    Q_OBJECT
private slots:
    // Shortened delays must be in place before a test builds its objects, since trayClicks hands
    // Timings::current().renderPause to Render; at 0.02 a delay of 1000 ms would last 20 ms.
    void init() { m_timings = std::make_unique<ScopedTimings>(Timings{}.scaled(0.02)); }
    void cleanup() { m_timings.reset(); }

    // Each menu item runs its operation and then lets frames through for a while; a left click
    // on the icon shows the window; a change of the tray state rebuilds the tray, an equal one
    // does not.
    void trayClicks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("call");

        using Kind = TrayAction::Kind;
        QTest::newRow("show") << int(Kind::ShowWindow) << QStringLiteral("showWindow");
        QTest::newRow("start or stop") << int(Kind::ToggleStart) << QStringLiteral("updateStart");
        QTest::newRow("mode") << int(Kind::ChangeMode) << QStringLiteral("changeMode global");
        QTest::newRow("proxy of a group")
            << int(Kind::SelectProxy) << QStringLiteral("selectProxy Auto HK-01");
        QTest::newRow("tun") << int(Kind::ToggleTun) << QStringLiteral("updateTun");
        QTest::newRow("system proxy")
            << int(Kind::ToggleSystemProxy) << QStringLiteral("updateSystemProxy");
        QTest::newRow("auto launch")
            << int(Kind::ToggleAutoLaunch) << QStringLiteral("updateAutoLaunch");
        QTest::newRow("copy environment variable")
            << int(Kind::CopyEnvVar) << QStringLiteral("copyEnvVar");
        QTest::newRow("wakelock") << int(Kind::ToggleWakelock) << QStringLiteral("toggleWakelock");
        QTest::newRow("exit") << int(Kind::Exit) << QStringLiteral("handleExit");
    }

    void trayClicks()
    {
        QFETCH(int, kind);
        QFETCH(QString, call);

        ValueCell<TrayState> source{trayState(false)};
        // The manager watches the derived cell, not the source, so a change has to travel from
        // source through watch() to the manager.
        DerivedCell<TrayState> cell{[&] { return source.value(); }};
        cell.watch(&source);
        RecordingOperations operations;
        SystemTray tray;
        QWindow window;
        Render render(&window, Timings::current().renderPause);
        TrayManager manager(cell, operations, &tray, &render);

        TrayAction action;
        // All fields are filled for every row, but mode and proxy show up only in the calls of the
        // rows that need them, such as "selectProxy Auto HK-01".
        action.kind = TrayAction::Kind(kind);
        action.mode = Mode::global;
        action.group = QStringLiteral("Auto");
        action.proxy = QStringLiteral("HK-01");
        emit tray.actionTriggered(action);
        // take() also empties the record, which is why the next comparison sees showWindow alone.
        QCOMPARE(operations.take(), QStringList{call});
        QVERIFY(render.isPausePending());

        emit tray.showRequested();
        QCOMPARE(operations.take(), QStringList{QStringLiteral("showWindow")});

        // The cell starts with isStart false: the first assignment is a change, the second is
        // equal, so one updateTray is expected, not two.
        source.setValue(trayState(true));
        source.setValue(trayState(true));
        QCOMPARE(operations.take(), QStringList{QStringLiteral("updateTray")});
    }

    // Bindings without a key or without a modifier are skipped; a change of the list releases
    // every key and registers the whole list again; each key runs its action; a refused key does
    // not keep the others from being registered.
    void hotKeysFollowTheBindings()
    {
        // Of the four bindings, view has no modifier and mode has no key, which leaves start and
        // tun to be registered.
        ValueCell<std::vector<HotKeyAction>> bindings{{
            binding(HotAction::start, kKeyA, {KeyboardModifier::control, KeyboardModifier::shift}),
            binding(HotAction::view, kKeyS, {}),
            binding(HotAction::mode, std::nullopt, {KeyboardModifier::alt}),
            binding(HotAction::tun, kKeyF1, {KeyboardModifier::meta}),
        }};
        RecordingOperations operations;
        RecordingHotKeyPlatform platform;
        HotKeyManager manager(bindings, operations, &platform);
        QVERIFY(QTest::qWaitFor([&] { return !manager.isBusy(); }, 10000));
        // The first registration releases the keys as well, so the count is already 1 before any
        // change of the list.
        QCOMPARE(platform.unregisterCount(), 1);
        QCOMPARE(platform.registered().size(), 2);
        const SystemHotKey first = platform.registered().at(0).key;
        QCOMPARE(first.usageCode, std::uint32_t(kKeyA));
        QCOMPARE(first.modifiers,
                 (QList<KeyboardModifier>{KeyboardModifier::control, KeyboardModifier::shift}));
        QCOMPARE(QUuid::fromString(first.identifier).version(), QUuid::Random);

        QVERIFY(platform.press(kKeyA, {KeyboardModifier::control, KeyboardModifier::shift}));
        QVERIFY(platform.press(kKeyF1, {KeyboardModifier::meta}));
        // The skipped view binding was never registered, so a press of its key finds nothing and
        // returns false.
        QVERIFY(!platform.press(kKeyS, {}));
        QCOMPARE(operations.take(), (QStringList{"updateStart", "updateTun"}));

        // Only the mode binding changes, yet every key is registered again.
        platform.refuse(kKeyF1);
        // The refusal is set before the update because the update triggers the registration.
        // Giving mode a key makes three complete bindings, so the attempts rise from 2 to 2 + 3 =
        // 5; F1 is refused, which leaves A and S registered.
        bindings.update([](std::vector<HotKeyAction> list) {
            list[2].key = kKeyS;
            return list;
        });
        QVERIFY(QTest::qWaitFor([&] { return !manager.isBusy(); }, 10000));
        QCOMPARE(platform.unregisterCount(), 2);
        QCOMPARE(platform.registerCount(), 5);
        QCOMPARE(platform.registered().size(), 2);
        QVERIFY(platform.press(kKeyS, {KeyboardModifier::alt}));
        QVERIFY(platform.press(kKeyA, {KeyboardModifier::control, KeyboardModifier::shift}));
        QCOMPARE(operations.take(), (QStringList{"updateMode", "updateStart"}));

        // An equal list registers nothing.
        bindings.setValue(std::vector<HotKeyAction>(bindings.value()));
        // No wait comes first: the copied list equals the stored one, so the manager must not even
        // have begun a new round.
        QVERIFY(!manager.isBusy());
        QCOMPARE(platform.unregisterCount(), 2);
    }

    void hotKeyActions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("call");
        QTest::newRow("start") << int(HotAction::start) << QStringLiteral("updateStart");
        QTest::newRow("view") << int(HotAction::view) << QStringLiteral("updateVisible");
        QTest::newRow("mode") << int(HotAction::mode) << QStringLiteral("updateMode");
        QTest::newRow("proxy") << int(HotAction::proxy) << QStringLiteral("updateSystemProxy");
        QTest::newRow("tun") << int(HotAction::tun) << QStringLiteral("updateTun");
    }

    void hotKeyActions()
    {
        QFETCH(int, action);
        QFETCH(QString, call);
        ValueCell<std::vector<HotKeyAction>> bindings{{}};
        RecordingOperations operations;
        // Running an action needs no platform, so a null one is passed and the handler is called
        // directly.
        HotKeyManager manager(bindings, operations, nullptr);
        manager.handleHotKeyAction(HotAction(action));
        QCOMPARE(operations.calls, QStringList{call});
    }

    // The close shortcut of the window hides it through the controller's back-or-exit.
    void closeShortcut()
    {
        ValueCell<std::vector<HotKeyAction>> bindings{{}};
        RecordingOperations operations;
        HotKeyManager manager(bindings, operations, nullptr);
        QWindow window;
        window.resize(200, 200);
        manager.attach(&window);
        window.show();
        window.requestActivate();
        // The simulated key should meet an active window, so activation is awaited first. On macOS
        // Qt's ControlModifier stands for the Command key.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(operations.calls, QStringList{QStringLiteral("handleBackOrExit")});
    }

private:
    std::unique_ptr<ScopedTimings> m_timings;
};

QTEST_MAIN(TestTrayHotKeys)
#include "tst_tray_hot_keys.moc"
