/*
 * Checks that cells built over a GlobalState write through to its config and app state, and signal
 * valueChanged only for what they count as a different value. A test sets a cell, then reads both
 * a signal spy and the matching field of the global state, so a missed write and a needless signal
 * both show. Flags compare by value, while records, texts and bounded lists count as changed once
 * they are built anew. The cells are set up over a fresh state before a test and taken down before
 * that state, and the last test reaches them through QML bindings.
 */
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "state/state.h"
#include "support/qml_warning_guard.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestStateCells : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_state = std::make_unique<GlobalState>();
        m_config = std::make_unique<ConfigCells>(*m_state);
        m_app = std::make_unique<AppStateCells>(*m_state);
    }

    void cleanup()
    {
        // The cells go before the state they write to. Left to the assignments in init, the old
        // state would be destroyed first, under cells that still refer to it.
        m_app.reset();
        m_config.reset();
        m_state.reset();
    }

    void equalBoolNotifiesNobody()
    {
        auto *cell = m_config->overrideDns();
        QSignalSpy spy(cell, &StateCell::valueChanged);
        cell->setValue(m_state->config().overrideDns);
        QCOMPARE(spy.count(), 0);

        // The negated default is expected to be true afterwards, so this test also relies on
        // overrideDns starting as false.
        cell->setValue(!m_state->config().overrideDns);
        QCOMPARE(spy.count(), 1);
        QVERIFY(m_state->config().overrideDns);
    }

    void globalStateIsCurrentWhenWatchersRun()
    {
        auto *cell = m_app->runTime();
        std::optional<std::int64_t> seen;
        // The watcher reads the global state, not the cell: it sees 1200 only if the cell writes
        // the field before it signals.
        connect(cell, &StateCell::valueChanged, this, [&] { seen = m_state->appState().runTime; });
        cell->setValue(1200);
        QCOMPARE(seen, std::optional<std::int64_t>(1200));

        cell->setValue(std::nullopt);
        QVERIFY(!m_state->appState().runTime.has_value());
    }

    void rebuiltRecordIsAChange()
    {
        auto *cell = m_config->appSetting();
        QSignalSpy spy(cell, &StateCell::valueChanged);
        // Handing back what the cell already holds is no change; only the copy made below counts
        // as one.
        cell->setValue(cell->value());
        QCOMPARE(spy.count(), 0);

        // An equal record built anew counts as changed and is written back.
        AppSettingProps rebuilt = cell->value();
        cell->setValue(rebuilt);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_state->config().appSetting, rebuilt);
    }

    void textsCompareByIdentity()
    {
        auto *cell = m_config->nodeExcludeFilter();
        QSignalSpy spy(cell, &StateCell::valueChanged);
        const QString held = cell->value();
        cell->setValue(held); // a copy sharing the same text
        QCOMPARE(spy.count(), 0);

        cell->setValue(QStringLiteral("HK|JP"));
        // QStringLiteral and fromLatin1 give separate buffers with the same characters. The cell
        // therefore signals for both calls, which makes two, although the text stays HK|JP.
        cell->setValue(QString::fromLatin1("HK|JP")); // equal, built anew
        QCOMPARE(spy.count(), 2);
        QCOMPARE(m_state->config().nodeExcludeFilter, QStringLiteral("HK|JP"));
    }

    void optionalFieldsClear()
    {
        auto *cell = m_config->currentProfileId();
        cell->setValue(QStringLiteral("p1"));
        QCOMPARE(m_state->config().currentProfileId, std::optional<QString>("p1"));
        cell->setValue(std::nullopt);
        QVERIFY(!m_state->config().currentProfileId.has_value());
    }

    void boundedListsChangeWhenANewListIsPublished()
    {
        auto *cell = m_app->logs();
        QSignalSpy spy(cell, &StateCell::valueChanged);
        cell->setValue(m_state->appState().logs);
        QCOMPARE(spy.count(), 0);

        // The entry is added to the list from copyWith and reaches the global state only through
        // setValue, which is what signals.
        auto next = cell->value().copyWith();
        next.add(Log::app("started"));
        cell->setValue(next);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_state->appState().logs, next);
        QCOMPARE(m_state->appState().logs.size(), std::size_t(1));
    }

    void consecutiveChangesOfDifferentCellsAllArrive()
    {
        // Two cells write to the app state and two to the config. A cell that wrote back a record
        // it had read earlier would undo the change made just before it.
        m_app->loading()->setValue(true);
        m_app->currentPageLabel()->setValue(PageLabel::logs);
        m_config->overrideNtp()->setValue(true);
        m_config->nodeExcludeFilter()->setValue(QStringLiteral("x"));
        QVERIFY(m_state->appState().loading);
        QCOMPARE(m_state->appState().pageLabel, PageLabel::logs);
        QVERIFY(m_state->config().overrideNtp);
        QCOMPARE(m_state->config().nodeExcludeFilter, QStringLiteral("x"));
    }

    void queryWritesNothing()
    {
        // Whole records are compared before and after, so a write to any compared field would
        // show, not just one to a field for the query.
        const Config config = m_state->config();
        const AppState appState = m_state->appState();
        QSignalSpy spy(m_app->query(), &StateCell::valueChanged);
        m_app->query()->setValue(QStringLiteral("hk"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_state->config(), config);
        QCOMPARE(m_state->appState(), appState);
    }

    void cellsStartFromTheGlobalState()
    {
        // A local state is filled before its cells are built: they must take their first values
        // from it, with no signal to bring them.
        GlobalState state;
        AppState appState;
        appState.version = 14;
        appState.viewSize = {1024, 768};
        state.setAppState(appState);
        Config config;
        config.overrideSniffer = true;
        state.setConfig(config);
        AppStateCells app(state);
        ConfigCells cells(state);
        QCOMPARE(app.version()->value(), 14);
        QCOMPARE(app.viewSize()->value(), (ViewSize{1024, 768}));
        QCOMPARE(app.logs()->value(), appState.logs);
        QVERIFY(cells.overrideSniffer()->value());
    }

    void qmlReadsAndWritesCells()
    {
        QQmlEngine engine;
        QmlWarningGuard guard(engine);
        // The name has to be in the context before the component is created, since the bindings
        // look up appCells then.
        engine.rootContext()->setContextProperty(QStringLiteral("appCells"), m_app.get());
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            QtObject {
                property bool loading: appCells.loading.value
                property int sortNum: appCells.sortNum.value
                function bump() { appCells.sortNum.value = sortNum + 1 }
            })",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("loading").toBool(), false);

        m_app->loading()->setValue(true);
        QCOMPARE(root->property("loading").toBool(), true);

        // bump writes the cell and not the root's own sortNum. The binding survives and brings the
        // new value back: 0 becomes 1 in the global state, then in the property.
        QMetaObject::invokeMethod(root.get(), "bump");
        QCOMPARE(m_state->appState().sortNum, 1);
        QCOMPARE(root->property("sortNum").toInt(), 1);
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }

private:
    std::unique_ptr<GlobalState> m_state;
    std::unique_ptr<ConfigCells> m_config;
    std::unique_ptr<AppStateCells> m_app;
};

QTEST_GUILESS_MAIN(TestStateCells)
#include "tst_state_cells.moc"
