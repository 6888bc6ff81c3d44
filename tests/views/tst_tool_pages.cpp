/*
 * Tests the hot-key, theme and developer settings pages, first through their models and then
 * through the QML pages on screen. A test of stored state builds a fresh StandaloneWorld, a source
 * over its context and a model bound to that source; it makes changes through the model and reads
 * them back from the source or the world. A page test gives QML no source, so it registers its own
 * as the process instance before showing the page and clears it before the source goes out of
 * scope. The tests share one process, so the loaded language and the navigator's view width carry
 * over from one to the next.
 */
#include "cells/config_cells.h"
#include "common/desktop/app_navigator.h"
#include "l10n/app_localizations.h"
#include "manager/recording_operations.h"
#include "manager/theme_manager.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/screen_harness.h"
#include "views/developer/developer_model.h"
#include "views/developer/developer_source.h"
#include "views/hotkeys/hot_key_recorder_state.h"
#include "views/hotkeys/hot_keys_model.h"
#include "views/hotkeys/hot_keys_source.h"
#include "views/theme_settings/theme_settings_model.h"
#include "views/theme_settings/theme_source.h"
#include "widgets/navigation/navigator.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

// Static QML plugins have to be referenced by name to be linked in and registered; without these
// lines the import statements in the page snippets would not resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_HotKeysPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ThemeSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DeveloperPlugin)

using Presses = QList<QPair<int, int>>;

// A key event as the platform delivers it, with its native scan code.
struct KeyStep {
    QEvent::Type type = QEvent::KeyPress;
    int key = 0;
    // Qt::KeyboardModifiers held as an int, the state the event itself reports;
    // recorderPhysicalKey converts it back when it builds the QKeyEvent.
    int modifiers = 0;
    quint32 scanCode = 0;
    QString text;
};
using KeySteps = QList<KeyStep>;
// addColumn and QFETCH carry values through Qt's meta-type system. The macro has to stand at
// global scope, which is why KeyStep and its list are declared outside the anonymous namespace.
Q_DECLARE_METATYPE(KeySteps)

namespace {

// What a binding stores for the K key, which is not the Qt key code: hotKeysPage presses Qt::Key_K
// and expects this value in the stored binding.
constexpr int kKeyK = 0x0007000E;
constexpr int kKeyJ = 0x0007000D;

// A hotkeys source over a standalone world whose navigator collects the messages it would
// show.
struct HotKeysRig {
    HotKeysRig()
    {
        // The state holds a plain pointer to the navigator, so the destructor has to take it back.
        world.state.setNavigator(&navigator);
        // Each request is finished as soon as its text is noted, so no message stays open and the
        // next one can be checked straight away.
        QObject::connect(&navigator, &AppNavigator::messageRequested, &navigator,
                         [this](int requestId, const QString &message) {
                             messages << message;
                             navigator.finish(requestId);
                         });
    }
    // Members die in reverse order, the navigator before the world. Clearing the pointer here,
    // while both still exist, keeps the state from holding a dead navigator during its own
    // teardown.
    ~HotKeysRig() { world.state.setNavigator(nullptr); }
    // The connected lambda captures this and the state points at this rig's navigator, so a copy
    // would still be wired to the original.
    HotKeysRig(const HotKeysRig &) = delete;
    HotKeysRig &operator=(const HotKeysRig &) = delete;

    // Declared before the navigator and so destroyed after it: the lambda that appends here can't
    // outlive the list.
    QStringList messages;
    StandaloneWorld world;
    AppNavigator navigator;
    // Built from world.context, so it must stay declared after world.
    HotKeysSource source{world.context};
};

// Puts the modifier labels first and the key label last. The key label is appended even when it is
// empty, so a state with nothing recorded gives a list of one empty string, not an empty list.
QStringList lastRecording(const HotKeyRecorderState &state)
{
    QStringList parts = state.modifierLabels();
    parts << state.keyLabel();
    return parts;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, calling initTestCase before the
// others. A slot with a matching _data slot runs once for each row that slot adds.
class TestToolPages : public QObject {
    Q_OBJECT

    // Shows the hot-key page at phone width and opens the recorder on its first row.
    static void openRecorder(ScreenHarness &screen)
    {
        // A failing QVERIFY or QTRY_VERIFY returns from this helper only, not from the test that
        // called it. Callers therefore have to check QTest::currentTestFailed() before they go on.
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.HotKeys
            Item {
                HotKeyView { anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("hotKeyRow1")));
        // A recording confirmed from this row is stored under HotAction::view, as hotKeysPage
        // checks; Start/Stop is row 0 of the model.
        screen.click(QStringLiteral("hotKeyRow1"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("pressKeyText")));
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded; a later
        // call has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The tests compare English labels and messages, so the language is fixed here instead of
        // being taken from the machine.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    // ---- hotkeys

    void recorder_data()
    {
        // Each press is a Qt key with the modifiers its event reports. The outcome column holds
        // what the last press returned.
        QTest::addColumn<Presses>("presses");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("outcome");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        // The list has a single entry, so Control is here the key itself and not a modifier,
        // although its own event reports ControlModifier. confirmAndRemove relies on this to get a
        // binding that is refused.
        QTest::newRow("control alone") << Presses{{Qt::Key_Control, ctrl}} << QStringList{"CTRL"}
                                       << int(HotKeyRecorderState::Recorded);
        // Shift goes down first, yet CTRL is listed first: the labels don't follow the order of
        // the presses.
        QTest::newRow("ctrl shift K")
            << Presses{{Qt::Key_Shift, shift},
                       {Qt::Key_Control, ctrl | shift},
                       {Qt::Key_K, ctrl | shift}}
            << QStringList{"CTRL", "SHIFT", "K"} << int(HotKeyRecorderState::Recorded);
        // With Shift held, the 1 key of a US layout arrives as Key_Exclam. No scan code is given
        // here, so the symbol itself has to lead back to 1.
        QTest::newRow("shifted symbol is its key")
            << Presses{{Qt::Key_Exclam, shift}} << QStringList{"SHIFT", "1"}
            << int(HotKeyRecorderState::Recorded);
        // A press replaces the whole recording: after Ctrl+K a bare J leaves neither K nor CTRL
        // behind.
        QTest::newRow("last press wins") << Presses{{Qt::Key_K, ctrl}, {Qt::Key_J, 0}}
                                         << QStringList{"J"} << int(HotKeyRecorderState::Recorded);
        QTest::newRow("escape alone is a key")
            << Presses{{Qt::Key_Escape, 0}} << QStringList{"ESCAPE"}
            << int(HotKeyRecorderState::Recorded);
        QTest::newRow("escape with a modifier is a key")
            << Presses{{Qt::Key_Escape, ctrl}} << QStringList{"CTRL", "ESCAPE"}
            << int(HotKeyRecorderState::Recorded);
        // An ignored press records nothing at all, not even the Ctrl it came with. The one empty
        // string is the empty key label that lastRecording appends.
        QTest::newRow("unknown key ignored") << Presses{{Qt::Key_unknown, ctrl}} << QStringList{""}
                                             << int(HotKeyRecorderState::Ignored);
    }
    void recorder()
    {
        QFETCH(Presses, presses);
        HotKeysRig rig;
        HotKeysModel model;
        model.setSource(&rig.source);
        HotKeyRecorderState state;
        state.setModel(&model);
        // Choosing the action loads its stored binding, as confirmAndRemove shows. Nothing is
        // stored in this fresh rig, so the recording starts empty.
        state.setAction(int(HotAction::mode));
        int outcome = -1;
        // Each pass overwrites the outcome, so only the last press is judged.
        for (const auto &[key, modifiers] : presses)
            outcome = state.press(key, modifiers);
        QTEST(lastRecording(state), "shown");
        QTEST(outcome, "outcome");
    }

    void check_data()
    {
        // The rows are checked against the two bindings stored in check(): Ctrl+K for start and
        // Alt+Shift+J for view.
        QTest::addColumn<HotKeyAction>("binding");
        QTest::addColumn<int>("result");
        const HotKeyAction startOwn{HotAction::start, kKeyK, {KeyboardModifier::control}};
        QTest::newRow("no modifier")
            << HotKeyAction{HotAction::mode, kKeyJ, {}} << int(HotKeysModel::Invalid);
        QTest::newRow("no key") << HotKeyAction{HotAction::mode,
                                                std::nullopt,
                                                {KeyboardModifier::alt}}
                                << int(HotKeysModel::Invalid);
        // Ctrl+K already belongs to start, so mode can't take it.
        QTest::newRow("another action's combination")
            << HotKeyAction{HotAction::mode, kKeyK, {KeyboardModifier::control}}
            << int(HotKeysModel::Conflict);
        // The stored entry lists alt before shift and this one shift before alt. Comparing the
        // lists item by item would miss the clash.
        QTest::newRow("modifier order does not matter")
            << HotKeyAction{HotAction::tun, kKeyJ, {KeyboardModifier::shift, KeyboardModifier::alt}}
            << int(HotKeysModel::Conflict);
        // A conflict needs the same key and the same modifiers; Alt+K and Ctrl+K can exist side by
        // side.
        QTest::newRow("same key, other modifiers")
            << HotKeyAction{HotAction::mode, kKeyK, {KeyboardModifier::alt}}
            << int(HotKeysModel::Accepted);
        // An action's own entry doesn't count against it; otherwise confirming an unchanged
        // binding would be reported as a conflict.
        QTest::newRow("own binding again") << startOwn << int(HotKeysModel::Accepted);
    }
    void check()
    {
        QFETCH(HotKeyAction, binding);
        const std::vector<HotKeyAction> stored{
            {HotAction::start, kKeyK, {KeyboardModifier::control}},
            {HotAction::view, kKeyJ, {KeyboardModifier::alt, KeyboardModifier::shift}},
        };
        QTEST(int(HotKeysModel::check(binding, stored)), "result");
    }

    // Confirm stores a valid binding and tells a refusal; Remove keeps the action's entry with
    // no key; the rows read the bindings.
    void confirmAndRemove()
    {
        HotKeysRig rig;
        HotKeysModel model;
        // Attached before setSource so that it also watches the model fill. It reports
        // inconsistent row signals or indexes as test failures through the rest of the test.
        QAbstractItemModelTester tester(&model);
        model.setSource(&rig.source);
        // The rows exist although nothing is stored yet; an action without a binding reads "No
        // Hotkeys".
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.index(0).data(HotKeysModel::TitleRole).toString(),
                 QStringLiteral("Start/Stop"));
        QCOMPARE(model.index(4).data(HotKeysModel::TitleRole).toString(), QStringLiteral("TUN"));
        QCOMPARE(model.index(0).data(HotKeysModel::SubtitleRole).toString(),
                 QStringLiteral("No Hotkeys"));

        HotKeyRecorderState state;
        state.setModel(&model);
        state.setAction(int(HotAction::start));
        // Control pressed alone is recorded as a key without modifiers, which the check counts as
        // invalid, so confirm sends a message instead of storing.
        state.press(Qt::Key_Control, Qt::ControlModifier);
        state.confirm();
        QCOMPARE(rig.messages, QStringList{"Enter a valid hotkey"});
        // The refused state is still usable: the next press replaces its recording and can be
        // confirmed.
        state.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        state.confirm();
        QCOMPARE(model.index(0).data(HotKeysModel::SubtitleRole).toString(),
                 QStringLiteral("CTRL SHIFT+K"));

        HotKeyRecorderState other;
        other.setModel(&model);
        other.setAction(int(HotAction::proxy));
        // The same combination that start now holds, asked for by another action.
        other.press(Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
        other.confirm();
        QCOMPARE(rig.messages.last(), QStringLiteral("Hotkey Conflict"));
        // The refused binding left no entry: start's is still the only one.
        QCOMPARE(rig.source.bindings().value().size(), std::size_t(1));

        // The recorder starts from the stored binding.
        HotKeyRecorderState again;
        again.setModel(&model);
        again.setAction(int(HotAction::start));
        QCOMPARE(lastRecording(again), (QStringList{"CTRL", "SHIFT", "K"}));
        again.remove();
        QCOMPARE(model.index(0).data(HotKeysModel::SubtitleRole).toString(),
                 QStringLiteral("No Hotkeys"));
        // Removing empties the entry but doesn't drop it from the list, so code that reads
        // bindings must expect an entry whose key is nullopt.
        QCOMPARE(rig.source.bindings().value(),
                 (std::vector<HotKeyAction>{{HotAction::start, std::nullopt, {}}}));
    }

    // The page: a row opens the recorder, every key is recorded (Escape too, which leaves
    // the dialog open), a tap outside closes it storing nothing, Confirm stores.
    void hotKeysPage()
    {
        Navigator::instance()->setViewWidth(480);
        HotKeysRig rig;
        // Must come before the page is shown, since the snippet in openRecorder names no source.
        HotKeysSource::setProcessInstance(&rig.source);
        ScreenHarness screen;
        openRecorder(screen);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(screen.window(), Qt::Key_Escape);
        // Looks the box up again on each call, because it may not exist yet when QTRY_COMPARE
        // starts polling. A missing box reads as an empty string and the polling goes on.
        const auto recordedKey = [&screen] {
            const QQuickItem *box = screen.find(QStringLiteral("keyBox"));
            return box ? box->property("label").toString() : QString();
        };
        QTRY_COMPARE(recordedKey(), QStringLiteral("ESCAPE"));
        // Gives a dialog that reacted to Escape time to close, so that the next check can't pass
        // merely because it came too early.
        QTest::qWait(300);
        QVERIFY(screen.findVisible(QStringLiteral("hotKeyRecorder")));
        // The corner of the window, outside the dialog.
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!screen.find(QStringLiteral("hotKeyRecorder")));
        // ESCAPE had been recorded, but without Confirm nothing reaches the source.
        QVERIFY(rig.source.bindings().value().empty());

        screen.click(QStringLiteral("hotKeyRow1"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("pressKeyText")));
        // A reopened recorder takes a new combination, and this one has modifiers, so Confirm
        // accepts it.
        QTest::keyClick(screen.window(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(recordedKey(), QStringLiteral("K"));
        screen.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(rig.source.bindings().value().size(), std::size_t(1));
        QCOMPARE(rig.source.bindings().value().front(),
                 (HotKeyAction{
                     HotAction::view, kKeyK, {KeyboardModifier::alt, KeyboardModifier::control}}));
        QVERIFY(screen.clean());
        // The rig is local to this test, so the global pointer has to be cleared before it is
        // destroyed.
        HotKeysSource::setProcessInstance(nullptr);
    }

    // The recorder stores the key under the finger: the layout, Shift and Caps Lock being on
    // do not change it; Caps Lock held counts as a modifier. Scan codes as Linux reports them.
    void recorderPhysicalKey_data()
    {
        QTest::addColumn<KeySteps>("steps");
        QTest::addColumn<QStringList>("shown");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        constexpr quint32 scanCtrl = 37, scanShift = 50, scanCaps = 66, scan1 = 10, scan7 = 16,
                          scanK = 45;
        // Qt has no modifier flag for Caps Lock, so both steps carry 0. The recorder can learn
        // that the key is held only from its press and release events.
        const KeyStep capsDown{QEvent::KeyPress, Qt::Key_CapsLock, 0, scanCaps, {}};
        const KeyStep capsUp{QEvent::KeyRelease, Qt::Key_CapsLock, 0, scanCaps, {}};
        const KeyStep ctrlDown{QEvent::KeyPress, Qt::Key_Control, ctrl, scanCtrl, {}};
        // On a French layout the unshifted 1 key types &, so Qt reports Key_Ampersand. Scan code
        // 10 still names the 1 key, and that is what has to be shown.
        QTest::newRow("French layout, the 1 key")
            << KeySteps{ctrlDown, {QEvent::KeyPress, Qt::Key_Ampersand, ctrl, scan1, "&"}}
            << QStringList{"CTRL", "1"};
        // Caps Lock makes the same key arrive as Key_1, and the result must not differ from the
        // row above. The lock key was released, so it isn't listed as a modifier.
        QTest::newRow("French layout, the 1 key with Caps Lock on")
            << KeySteps{capsDown, capsUp, ctrlDown, {QEvent::KeyPress, Qt::Key_1, ctrl, scan1, "1"}}
            << QStringList{"CTRL", "1"};
        // Shift+7 types a slash on a German layout; scan code 16 leads back to 7.
        QTest::newRow("German layout, shifted 7")
            << KeySteps{ctrlDown,
                        {QEvent::KeyPress, Qt::Key_Shift, ctrl | shift, scanShift, {}},
                        {QEvent::KeyPress, Qt::Key_Slash, ctrl | shift, scan7, "/"}}
            << QStringList{"CTRL", "SHIFT", "7"};
        // No release follows capsDown, so Caps Lock still counts as held when K arrives. CTRL
        // comes from the modifiers of the K event alone, as no press of Control is sent.
        QTest::newRow("Caps Lock held")
            << KeySteps{capsDown, {QEvent::KeyPress, Qt::Key_K, ctrl, scanK, "K"}}
            << QStringList{"CAPSLOCK", "CTRL", "K"};
        // Differs from the row above just by capsUp, and that release is what takes CAPSLOCK out
        // of the result.
        QTest::newRow("Caps Lock on, not held")
            << KeySteps{capsDown, capsUp, {QEvent::KeyPress, Qt::Key_K, ctrl, scanK, "K"}}
            << QStringList{"CTRL", "K"};
    }
    void recorderPhysicalKey()
    {
        QFETCH(KeySteps, steps);
        Navigator::instance()->setViewWidth(480);
        HotKeysRig rig;
        HotKeysSource::setProcessInstance(&rig.source);
        ScreenHarness screen;
        openRecorder(screen);
        if (QTest::currentTestFailed())
            return;
        for (const KeyStep &step : steps) {
            // Built by hand because QTest::keyClick can't set a native scan code. The two zeros
            // are the native virtual key and the native modifiers.
            QKeyEvent event(step.type, step.key, Qt::KeyboardModifiers(step.modifiers),
                            step.scanCode, 0, 0, step.text);
            // sendEvent delivers before it returns, so the steps arrive strictly in order and the
            // event may live on the stack.
            QCoreApplication::sendEvent(screen.window(), &event);
        }
        QQuickItem *keys = screen.findVisible(QStringLiteral("recordedKeys"));
        QVERIFY(keys);
        QStringList shown;
        // Reads the key boxes in child order. Children that are hidden or have no label property
        // are not shown keys and are skipped.
        for (QQuickItem *child : keys->childItems()) {
            if (child->isVisible() && child->property("label").isValid())
                shown << child->property("label").toString();
        }
        QTEST(shown, "shown");
        QVERIFY(screen.clean());
        HotKeysSource::setProcessInstance(nullptr);
    }

    // ---- theme

    void swatches_data()
    {
        // The rows fit columns = width / 96 rounded up, with gaps of 16 between swatches. For 500:
        // 500 / 96 = 5.2 gives 6 columns, and (500 - 5 * 16) / 6 = 70.
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("side");
        QTest::newRow("200") << 200.0 << 3 << 56.0;
        QTest::newRow("280") << 280.0 << 3 << 82.6667;
        QTest::newRow("384") << 384.0 << 4 << 84.0;
        QTest::newRow("500") << 500.0 << 6 << 70.0;
        // 960 is exactly 10 * 96 and still gives 10 columns; one unit more starts the eleventh,
        // and the side falls from 81.6 to 72.8.
        QTest::newRow("960") << 960.0 << 10 << 81.6;
        QTest::newRow("961") << 961.0 << 11 << 72.8182;
    }
    void swatches()
    {
        QFETCH(double, width);
        QFETCH(double, side);
        QTEST(ThemeSettingsModel::swatchColumns(width), "columns");
        // The expected sides are rounded to four decimals, as 248 / 3 is to 82.6667, so they are
        // compared with a tolerance. On failure the actual side is printed.
        QVERIFY2(std::abs(ThemeSettingsModel::swatchSide(width) - side) < 0.001,
                 qPrintable(QString::number(ThemeSettingsModel::swatchSide(width))));
    }

    void scaleLabels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("label");
        QTest::newRow("1.0") << 1.0 << "100%";
        QTest::newRow("0.8") << 0.8 << "80%";
        // 123.4 percent is shown without its fraction.
        QTest::newRow("1.234") << 1.234 << "123%";
        QTest::newRow("1.4") << 1.4 << "140%";
    }
    void scaleLabels()
    {
        QFETCH(double, scale);
        QTEST(ThemeSettingsModel::scaleLabel(scale), "label");
    }

    void harmonyFontRow_data()
    {
        // An empty app language means that the system's is followed. The system column matters
        // only in that case.
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("shown");
        // The app's own language decides, so a German system doesn't hide the row.
        QTest::newRow("english") << "en"
                                 << "de_DE" << true;
        QTest::newRow("traditional chinese") << "zh_TC"
                                             << "de_DE" << true;
        QTest::newRow("follows a chinese system") << ""
                                                  << "zh_CN" << true;
        QTest::newRow("follows a german system") << ""
                                                 << "de_DE" << false;
        QTest::newRow("other language") << "ja"
                                        << "en_US" << false;
    }
    void harmonyFontRow()
    {
        QFETCH(QString, app);
        QFETCH(QString, system);
        QTEST(ThemeSettingsModel::harmonyFontShownFor(app, system), "shown");
    }

    // The variants are named in the interface's language, in both Chinese scripts, and the
    // names follow a switch; the stored variant stays what it was.
    void variantNamesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("tonalSpot");
        QTest::newRow("simplified") << "CN"
                                    << "内容主题"
                                    << "调性点缀";
        QTest::newRow("traditional") << "TC"
                                     << "內容主題"
                                     << "調性點綴";
    }
    void variantNamesFollowTheLanguage()
    {
        QFETCH(QString, country);
        // Sets the starting language again for each row, so that the first comparison doesn't
        // depend on what ran before.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        StandaloneWorld world;
        ThemeSource source(world.context);
        ThemeSettingsModel model;
        model.setSource(&source);
        QCOMPARE(model.variantName(), QStringLiteral("Content"));
        // Created after the English name was read, so whatever it counts comes from the language
        // switch below.
        QSignalSpy changed(&model, &ThemeSettingsModel::changed);
        AppLocalizations::load(AppLocale{QStringLiteral("zh"), {}, country});
        QVERIFY(!changed.isEmpty());
        // Read through the property system, the way a QML binding reads it.
        QTEST(model.property("variantName").toString(), "content");
        const QStringList names = model.property("variantNames").toStringList();
        QCOMPARE(names.size(), int(enumCount<DynamicSchemeVariant>()));
        // The names are indexed by the enum's value, so their order must follow
        // DynamicSchemeVariant.
        QTEST(names.value(int(DynamicSchemeVariant::tonalSpot)), "tonalSpot");
        QCOMPARE(source.theme().value().schemeVariant, DynamicSchemeVariant::content);
        // Goes back to English for the later tests that compare English text, and shows that the
        // names follow a switch in this direction too.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        QCOMPARE(model.property("variantName").toString(), QStringLiteral("Content"));
    }

    // Every change of the page reaches the theme manager at once, which rebuilds the theme.
    void changesReachTheThemeManager()
    {
        StandaloneWorld world;
        ConfigCells &config = world.config;
        RecordingOperations operations;
        // The manager works on the same world's config that the source writes to, so a change made
        // in the model reaches it without further wiring.
        ThemeManager manager(config, operations, [] { return 1.0; });
        QSignalSpy rebuilt(&manager, &ThemeManager::rebuilt);
        ThemeSource source(world.context);
        ThemeSettingsModel model;
        model.setSource(&source);

        model.setThemeMode(int(ThemeMode::dark));
        QCOMPARE(manager.themeSettings().themeMode, theme::ThemeMode::dark);
        model.setPureBlack(true);
        QVERIFY(manager.themeSettings().pureBlack);
        model.setTextScale(1.3);
        QCOMPARE(manager.textScaleFactor(), 1.0); // scaling still off
        model.setTextScaleEnabled(true);
        QCOMPARE(manager.textScaleFactor(), 1.3);
        // Switching the scale off and on again must not lose the chosen 1.3.
        model.setTextScaleEnabled(false);
        model.setTextScaleEnabled(true);
        QCOMPARE(config.themeSetting()->value().textScale.scale, 1.3);
        model.setSchemeVariant(int(DynamicSchemeVariant::vibrant));
        QCOMPARE(world.state.config().themeProps.schemeVariant, DynamicSchemeVariant::vibrant);
        // One rebuild for each of the seven setter calls above. The text scale set while scaling
        // was off counts too, although it left the factor at 1.0.
        QCOMPARE(rebuilt.size(), 7);
    }

    // Add (made opaque, refused when present), delete with the selection moving to the
    // default colour or to the system entry, reset of the colours only.
    void colours()
    {
        StandaloneWorld world;
        ThemeSource source(world.context);
        ThemeSettingsModel model;
        model.setSource(&source);
        QVERIFY(model.defaultColors());
        // The default colour stands third in the default list.
        QCOMPARE(model.selectedIndex(), 2);

        // An alpha of 0 becomes FF before storing: 0x00123456 is kept as 0xFF123456. The opaque
        // form added next is therefore a duplicate and is refused with a message.
        QVERIFY(model.add(QColor::fromRgba(0x00123456)));
        QCOMPARE(source.theme().value().primaryColors.back(), std::int64_t(0xFF123456));
        QVERIFY(!model.add(QColor::fromRgba(0xFF123456)));
        QCOMPARE(world.state.messages()->currentText(),
                 QStringLiteral("Color Schemes already exists"));
        QVERIFY(!model.defaultColors());

        // Index 7 is the colour just added, behind the seven defaults. It is both selected and
        // marked, so deleting it has to move the selection, and the mark is cleared.
        model.select(7);
        model.mark(7);
        model.deleteMarked();
        QCOMPARE(source.theme().value().primaryColor, std::optional(kDefaultPrimaryColor));
        QCOMPARE(model.markedIndex(), -1);
        // Now the selected colour is the default one itself. With it gone there is no default to
        // fall back on, so the selection becomes the system entry: no primary colour, index -1.
        model.mark(2);
        model.deleteMarked();
        QCOMPARE(source.theme().value().primaryColor, std::nullopt);
        QCOMPARE(model.selectedIndex(), -1);
        model.mark(-1);
        QCOMPARE(model.markedIndex(), -1);

        // The mode and the variant are both changed before the reset to show where it stops: the
        // variant goes back to content, the mode stays dark.
        model.setThemeMode(int(ThemeMode::dark));
        model.setSchemeVariant(int(DynamicSchemeVariant::rainbow));
        model.resetColors();
        const ThemeProps &reset = source.theme().value();
        QCOMPARE(reset.primaryColors, defaultPrimaryColors());
        QCOMPARE(reset.primaryColor, std::optional(kDefaultPrimaryColor));
        QCOMPARE(reset.schemeVariant, DynamicSchemeVariant::content);
        QCOMPARE(reset.themeMode, ThemeMode::dark);
        // Only the variant differs: the colours count as the defaults.
        model.setSchemeVariant(int(DynamicSchemeVariant::rainbow));
        QVERIFY(model.defaultColors());
    }

    // The light icon is stored only when the platform switched it.
    void lightIcon()
    {
        StandaloneWorld world;
        // The test desktop refuses to switch the icon but still notes the request.
        world.desktop.refuseLauncherIcon = true;
        // A reference, so requests made later show up in it.
        const QList<bool> &asked = world.desktop.launcherIcons;
        ThemeSource source(world.context);
        ThemeSettingsModel model;
        model.setSource(&source);
        model.setUseLightIcon(true);
        QTRY_COMPARE(asked.size(), 1);
        // The request was made and refused, so the setting must still be off.
        QVERIFY(!source.theme().value().useLightIcon);
        world.desktop.refuseLauncherIcon = false;
        model.setUseLightIcon(true);
        // The setting is written only once the platform has agreed, so the test waits for it
        // instead of reading it right after the call.
        QTRY_VERIFY(source.theme().value().useLightIcon);
    }

    void themePage()
    {
        Navigator::instance()->setViewWidth(480);
        StandaloneWorld world;
        ThemeSource source(world.context);
        ThemeSource::setProcessInstance(&source);
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.ThemeSettings
            Item {
                ThemeView { anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        // The last of the seven default swatches, so the row is complete once it shows.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("swatch6")));
        QVERIFY(screen.findVisible(QStringLiteral("addSwatch")));
        // Hidden while the colours are the defaults; choosing swatch1 below makes it appear.
        QVERIFY(!screen.findVisible(QStringLiteral("resetColorsButton")));
        screen.click(QStringLiteral("themeMode2"));
        QTRY_COMPARE(source.theme().value().themeMode, ThemeMode::dark);
        screen.click(QStringLiteral("swatch1"));
        QTRY_COMPARE(source.theme().value().primaryColor, std::optional(std::int64_t(0xFF1976D2)));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("resetColorsButton")));
        QCOMPARE(screen.find(QStringLiteral("textScaleLabel"))->property("text").toString(),
                 QStringLiteral("100%"));
        QVERIFY(screen.clean());
        ThemeSource::setProcessInstance(nullptr);
    }

    // A press held on a colour marks it for deletion and its release picks nothing; a short
    // press still picks. Real press-and-hold time.
    void themePageLongPressDeletes()
    {
        Navigator::instance()->setViewWidth(480);
        StandaloneWorld world;
        ThemeSource source(world.context);
        ThemeSource::setProcessInstance(&source);
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.ThemeSettings
            Item {
                ThemeView { anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("swatch4")));
        // Gives a swatch's centre in scene coordinates, which the mouse events need. The swatch
        // must already be visible, since the item found is used directly.
        const auto centreOf = [&](const QString &name) {
            QQuickItem *item = screen.findVisible(name);
            return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        };
        const std::optional<std::int64_t> seed = source.theme().value().primaryColor;
        const QPoint swatch = centreOf(QStringLiteral("swatch4"));
        QTest::mousePress(screen.window(), Qt::LeftButton, {}, swatch);
        // The button stays down while this polls; the cancel button appears once the hold has
        // lasted long enough.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("cancelDeleteButton")));
        QTest::mouseRelease(screen.window(), Qt::LeftButton, {}, swatch);
        // Lets a click wrongly raised by the release take effect before the colour is compared.
        QTest::qWait(50);
        QVERIFY(screen.findVisible(QStringLiteral("deleteSwatchButton")));
        QVERIFY(screen.findVisible(QStringLiteral("cancelDeleteButton")));
        QCOMPARE(source.theme().value().primaryColor, seed);

        screen.click(QStringLiteral("deleteSwatchButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("confirmButton")));
        screen.click(QStringLiteral("confirmButton"));
        // Seven defaults less the one deleted.
        QTRY_COMPARE(source.theme().value().primaryColors.size(), std::size_t(6));
        QVERIFY(!std::ranges::count(source.theme().value().primaryColors, 0xFF7B1FA2));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("cancelDeleteButton")));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("confirmButton")));
        // The deleted swatch was not the selected one, so the selection stays where it was.
        QCOMPARE(source.theme().value().primaryColor, seed);

        // A short press picks at release.
        const QPoint other = centreOf(QStringLiteral("swatch1"));
        QTest::mousePress(screen.window(), Qt::LeftButton, {}, other);
        // Well short of a press-and-hold. The colour must not change while the button is down,
        // only at the release.
        QTest::qWait(50);
        QCOMPARE(source.theme().value().primaryColor, seed);
        QTest::mouseRelease(screen.window(), Qt::LeftButton, {}, other);
        QTRY_COMPARE(source.theme().value().primaryColor, std::optional(std::int64_t(0xFF1976D2)));
        QVERIFY(screen.clean());
        ThemeSource::setProcessInstance(nullptr);
    }

    // ---- developer

    void logsTest()
    {
        const std::vector<Log> logs = DeveloperModel::testLogs();
        QCOMPARE(logs.size(), std::size_t(1000));
        // Checks the first and the last entry. The prefix carries the index, so its length varies,
        // from "[0]" to "[999]", and is taken off before the remaining 20 to 200 characters are
        // measured.
        for (std::size_t i : {std::size_t(0), std::size_t(999)}) {
            const QString prefix = QStringLiteral("[%1]").arg(i);
            QVERIFY(logs[i].payload.startsWith(prefix));
            const qsizetype rest = logs[i].payload.size() - prefix.size();
            QVERIFY(rest >= 20 && rest <= 200);
            QCOMPARE(logs[i].logLevel, LogLevel::info);
        }
    }

    // The switch writes only developer mode; the rows reach their services; the crash comes
    // half a second after the confirmation.
    void developerActions()
    {
        StandaloneWorld world;
        DeveloperSource source(world.context);
        // A copy of the whole settings taken before the switch. Changing one field in it and
        // comparing everything shows that nothing else was written.
        AppSettingProps before = source.appSetting().value();
        DeveloperModel model;
        model.setSource(&source);
        model.setDeveloperMode(true);
        QVERIFY(model.developerMode());
        before.developerMode = true;
        QCOMPARE(source.appSetting().value(), before);

        model.messageTest();
        QCOMPARE(world.state.messages()->currentText(), QStringLiteral("This is a message."));
        model.logsTest();
        QCOMPARE(world.app.logs()->value().size(), std::size_t(1000));
        model.clearData();
        QCOMPARE(world.commands.clears, 1);
        model.loading();
        QVERIFY(world.app.loading()->value());
        QElapsedTimer timer;
        // Started before the call, so the measured time covers the whole delay.
        timer.start();
        model.crashTest();
        QTRY_COMPARE(world.commands.crashes.size(), qsizetype(1));
        // Some slack below half a second: a coarse Qt timer may fire up to 5% early, which is 475
        // ms for 500.
        QVERIFY(timer.elapsed() >= 450);
        QCOMPARE(world.commands.crashes.last(), QStringLiteral("Test crash from developer mode"));
    }

    void developerPage()
    {
        Navigator::instance()->setViewWidth(480);
        StandaloneWorld world;
        DeveloperSource source(world.context);
        DeveloperSource::setProcessInstance(&source);
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.Developer
            Item {
                DeveloperView { anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("developerModeRow")));
        screen.click(QStringLiteral("developerModeRow"));
        QTRY_VERIFY(source.appSetting().value().developerMode);
        screen.click(QStringLiteral("crashTestRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("crashTestDialog")));
        // Escape dismisses this dialog, unlike the hot-key recorder, which records it.
        QTest::keyClick(screen.window(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.find(QStringLiteral("crashTestDialog")));
        // Longer than the half-second delay, so a crash that had been started in spite of the
        // dismissal would have been noted by now.
        QTest::qWait(600);
        QVERIFY(world.commands.crashes.isEmpty());

        // Clearing every stored setting asks first: Cancel keeps them, Confirm clears.
        screen.click(QStringLiteral("clearDataRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("clearDataDialog")));
        // Opening the dialog must not clear anything by itself.
        QCOMPARE(world.commands.clears, 0);
        screen.click(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!screen.find(QStringLiteral("clearDataDialog")));
        QCOMPARE(world.commands.clears, 0);
        screen.click(QStringLiteral("clearDataRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("clearDataDialog")));
        screen.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(world.commands.clears, 1);
        QVERIFY(screen.clean());
        DeveloperSource::setProcessInstance(nullptr);
    }
};

QTEST_MAIN(TestToolPages)
#include "tst_tool_pages.moc"
