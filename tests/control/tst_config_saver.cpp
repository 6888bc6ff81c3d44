/*
 * Checks that changes to settings end up in the preferences file, and that quick changes are
 * folded into one write. A change made through a cell or directly on the state is picked up by the
 * saver, which waits out the debounce window and then runs the callback given in init(); that
 * callback counts the call and writes the file. The tests wait for the saver's signal, then read
 * the file back and compare. Objects are rebuilt for every test and data row, while the directory
 * and the secret store are shared by all of them.
 */
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "common/async/debouncer.h"
#include "common/async/timings.h"
#include "common/config/preferences.h"
#include "common/fake_secure_store.h"
#include "state/config_saver.h"
#include "state/state.h"
#include "support/run_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

// Test data columns and QFETCH carry values by metatype, so both function types are declared here;
// the aliases Change and Check in the class name these same types.
Q_DECLARE_METATYPE(std::function<void(ConfigCells &, GlobalState &)>)
Q_DECLARE_METATYPE(std::function<bool(const Config &)>)

class TestConfigSaver : public QObject {
    Q_OBJECT

    using Change = std::function<void(ConfigCells &, GlobalState &)>;
    using Check = std::function<bool(const Config &)>;

private slots:
    void init()
    {
        Timings timings = Timings::current();
        timings.debounce = 80ms;
        m_timings = std::make_unique<ScopedTimings>(timings);
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("preferences.json"));
        m_preferences = std::make_unique<Preferences>(m_path, m_secrets);
        m_state = std::make_unique<GlobalState>();
        m_cells = std::make_unique<ConfigCells>(*m_state);
        m_debouncer = std::make_unique<Debouncer>();
        m_saves = 0;
        m_saver = std::make_unique<ConfigSaver>(
            *m_state, *m_debouncer, [this](Config config) -> QCoro::Task<bool> {
                // Counted before the write is awaited, so a save that fails counts too.
                ++m_saves;
                co_return co_await m_preferences->saveConfig(config);
            });
    }

    void cleanup()
    {
        // Reverse order of init(): the saver was given references to the state and the debouncer,
        // and its callback uses m_preferences, so it goes before them.
        m_saver.reset();
        m_debouncer.reset();
        m_cells.reset();
        m_state.reset();
        m_preferences.reset();
        m_timings.reset();
    }

    // Ten changes, each on a turn of the event loop of its own, within one debounce window:
    // the window is long past what the ten turns take, however slow the machine.
    void tenQuickChangesGiveOneSave()
    {
        Timings timings = Timings::current();
        timings.debounce = 1s;
        // Replaces the 80 ms window from init() until this function returns.
        const ScopedTimings window(timings);
        QSignalSpy saved(m_saver.get(), &ConfigSaver::saved);
        for (int i = 0; i < 10; ++i) {
            CellOperations::updateAppSetting(*m_cells->appSetting(), [i](AppSettingProps p) {
                p.testUrl = QStringLiteral("http://127.0.0.1/%1").arg(i);
                return p;
            });
            // Lets the event loop deliver what each change posted, so the folding is not just the
            // effect of ten changes made in a single turn.
            QCoreApplication::processEvents();
        }
        // Undone at once: the save still comes, with the final value.
        m_cells->overrideDns()->setValue(true);
        m_cells->overrideDns()->setValue(false);
        QVERIFY(saved.wait(20000));
        // Waits 1000 + 200 ms more, so a second save started by a late change would have been
        // counted.
        QTest::qWait(int(timings.debounce.count()) + 200);
        QCOMPARE(m_saves, 1);
        // A new Preferences on the same path reads what was written, not what m_preferences may
        // hold.
        const auto stored = QCoro::waitFor(Preferences(m_path, m_secrets).getConfig());
        QVERIFY(stored);
        QCOMPARE(stored->appSetting.testUrl, QStringLiteral("http://127.0.0.1/9"));
        QVERIFY(!stored->overrideDns);
    }

    void anEqualValueStartsNoSave()
    {
        // A rebuilt record is heard by the cell's watchers but changes nothing stored.
        QSignalSpy heard(m_cells->networkSetting(), &StateCell::valueChanged);
        NetworkProps same = m_cells->networkSetting()->value();
        m_cells->networkSetting()->setValue(same);
        QCOMPARE(heard.count(), 1);
        // About three times the 80 ms window, enough for a wrongly started save to show.
        QTest::qWait(250);
        QCOMPARE(m_saves, 0);
    }

    void everySettingReachesTheStoredFile_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Check>("check");

        QTest::newRow("network") << Change([](ConfigCells &c, GlobalState &) {
            NetworkProps p = c.networkSetting()->value();
            p.systemProxy = !p.systemProxy;
            c.networkSetting()->setValue(p);
        }) << Check([](const Config &c) {
            return c.networkProps.systemProxy != NetworkProps().systemProxy;
        });
        QTest::newRow("NTP override")
            << Change([](ConfigCells &c, GlobalState &) { c.overrideNtp()->setValue(true); })
            << Check([](const Config &c) { return c.overrideNtp; });
        QTest::newRow("sniffer override")
            << Change([](ConfigCells &c, GlobalState &) { c.overrideSniffer()->setValue(true); })
            << Check([](const Config &c) { return c.overrideSniffer; });
        QTest::newRow("experimental override") << Change([](ConfigCells &c, GlobalState &) {
            c.overrideExperimental()->setValue(true);
        }) << Check([](const Config &c) { return c.overrideExperimental; });
        // Set to false, unlike its neighbours: a row has to move its setting off the starting
        // value, or no save starts and the wait runs out.
        QTest::newRow("test URL override")
            << Change([](ConfigCells &c, GlobalState &) { c.overrideTestUrl()->setValue(false); })
            << Check([](const Config &c) { return !c.overrideTestUrl; });
        QTest::newRow("node exclusion filter") << Change([](ConfigCells &c, GlobalState &) {
            c.nodeExcludeFilter()->setValue(QStringLiteral("HK|JP"));
        }) << Check([](const Config &c) { return c.nodeExcludeFilter == QStringLiteral("HK|JP"); });
        // Changes the state directly, without going through a cell.
        QTest::newRow("health-check time-out") << Change([](ConfigCells &, GlobalState &s) {
            s.setField(&Config::healthCheckTimeout, 9000);
        }) << Check([](const Config &c) { return c.healthCheckTimeout == 9000; });
    }

    void everySettingReachesTheStoredFile()
    {
        QFETCH(Change, change);
        QFETCH(Check, check);
        QSignalSpy saved(m_saver.get(), &ConfigSaver::saved);
        change(*m_cells, *m_state);
        QVERIFY(saved.wait(10000));
        QVERIFY(saved.first().first().toBool());
        const auto stored = QCoro::waitFor(Preferences(m_path, m_secrets).getConfig());
        QVERIFY(stored);
        QVERIFY(check(*stored));
        // Comparing the whole configuration also catches a save that stores the changed setting
        // but loses another.
        QCOMPARE(*stored, m_state->config());
    }

private:
    // One directory for the whole run: a test may find the file its predecessor left, so it must
    // save before reading.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<ScopedTimings> m_timings;
    std::shared_ptr<FakeSecureStore> m_secrets = std::make_shared<FakeSecureStore>();
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<GlobalState> m_state;
    std::unique_ptr<ConfigCells> m_cells;
    std::unique_ptr<Debouncer> m_debouncer;
    std::unique_ptr<ConfigSaver> m_saver;
    int m_saves = 0;
};

QTEST_GUILESS_MAIN(TestConfigSaver)
#include "tst_config_saver.moc"
