/*
 * Checks how ThemeManager turns the user's text scale, the platform's factor and the window's
 * geometry into theme values. Two data-driven pairs feed the static functions textScaleFactor and
 * safeAreaTop with plain numbers. The last test connects a GlobalState and its ConfigCells to a
 * manager whose platform factor comes from a lambda, then changes the settings and a window and
 * reads the outcome from the manager, a signal spy and the recorded operations.
 */
#include "cells/config_cells.h"
#include "manager/recording_operations.h"
#include "manager/theme_manager.h"
#include "state/state.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <cmath>

class TestThemeManager : public QObject {
    Q_OBJECT
private slots:
    void textScaleFactor_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("platform");
        QTest::addColumn<double>("factor");
        QTest::newRow("user 2.0 is limited to 1.4") << true << 2.0 << 1.0 << 1.4;
        QTest::newRow("user 0.5 is raised to 0.8") << true << 0.5 << 1.0 << 0.8;
        // With the user's scale switched on the platform's 1.3 plays no part: the result is 1.0,
        // not 1.3.
        QTest::newRow("user 1.0 stays") << true << 1.0 << 1.3 << 1.0;
        QTest::newRow("both ends are included") << true << 1.4 << 1.0 << 1.4;
        QTest::newRow("off: the platform's factor") << false << 2.0 << 1.2 << 1.2;
        QTest::newRow("off: the platform's factor, limited") << false << 1.0 << 1.8 << 1.4;
        QTest::newRow("off: a small platform factor, raised") << false << 1.0 << 0.6 << 0.8;
        // NaN compares false with both limits, so range checks alone would let it through; the row
        // expects a neutral 1.
        QTest::newRow("not a number falls back to 1") << true << std::nan("") << 1.0 << 1.0;
    }

    void textScaleFactor()
    {
        QFETCH(bool, enabled);
        QFETCH(double, scale);
        QFETCH(double, platform);
        QFETCH(double, factor);
        QCOMPARE(ThemeManager::textScaleFactor(TextScale{enabled, scale}, platform), factor);
    }

    void safeAreaTop_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("result");
        // 30 % of 800 is 240, so 250 is over the limit and gives way to a fixed 20 instead of
        // being cut to 240.
        QTest::newRow("above 30 % becomes 20") << 250.0 << 800.0 << 20.0;
        QTest::newRow("exactly 30 % stays") << 240.0 << 800.0 << 240.0;
        QTest::newRow("a notch stays") << 44.0 << 800.0 << 44.0;
        QTest::newRow("none stays none") << 0.0 << 800.0 << 0.0;
    }

    void safeAreaTop()
    {
        QFETCH(double, top);
        QFETCH(double, height);
        QFETCH(double, result);
        QCOMPARE(ThemeManager::safeAreaTop(top, height), result);
    }

    // The platform's factor is read once; every change of the theme settings announces a
    // rebuild with the new settings; the window's size reaches the controller as it changes.
    void followsTheSettingsAndTheWindow()
    {
        GlobalState state;
        ConfigCells config(state);
        RecordingOperations operations;
        int platformReads = 0;
        ThemeManager manager(config, operations, [&] {
            ++platformReads;
            return 1.25;
        });
        QSignalSpy rebuilt(&manager, &ThemeManager::rebuilt);
        QCOMPARE(manager.textScaleFactor(), 1.25);
        QCOMPARE(manager.themeSettings().textScale, 1.25);

        // Mode and scale change in one update, so a single rebuild is expected; the 3.0 comes back
        // limited to 1.4.
        config.themeSetting()->update([](ThemeProps props) {
            props.themeMode = ThemeMode::dark;
            props.textScale = TextScale{true, 3.0};
            return props;
        });
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(manager.themeSettings().themeMode, theme::ThemeMode::dark);
        QCOMPARE(manager.themeSettings().textScale, 1.4);
        QCOMPARE(manager.textScaleFactor(), 1.4);
        QCOMPARE(platformReads, 1);

        QWindow window;
        window.resize(900, 700);
        // Attaching reports the size the window already has, so 900x700 is recorded before the
        // resize to 500x700.
        manager.attach(&window);
        window.resize(500, 700);
        QCOMPARE(operations.calls,
                 (QStringList{"updateViewSize 900x700", "updateViewSize 500x700"}));
    }
};

QTEST_MAIN(TestThemeManager)
#include "tst_theme_manager.moc"
