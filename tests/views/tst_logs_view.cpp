/*
 * Tests the log page from its data up: filtering, throttling, clearing, level choice and export
 * through the view model, then the QML page itself. Tests that use a model build their own rig,
 * push lines into the world's log cell and read the outcome from the model, so the path through
 * the source is covered too. Changes to the cell reach the model later, hence the waiting
 * comparisons after a push or a clear. Attaching a source and setting a filter are compared at
 * once.
 */
#include "cells/cell_operations.h"
#include "common/async/timings.h"
#include "controller/log_exporter.h"
#include "l10n/app_localizations.h"
#include "models/app_state.h"
#include "standalone_world.h"
#include "support/run_task.h"
#include "support/screen_harness.h"
#include "support/shown_messages.h"
#include "views/logs/logs_view_model.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// A statically linked QML plugin is left out by the linker unless something refers to it. The
// imports in page() would then fail to resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_LogsPlugin)

namespace {

// The default time is fixed so that exportFormat() can spell out the expected text in full.
Log line(LogLevel level, const QString &payload, const QString &time = "2024-05-01 13:45:09")
{
    return Log{level, payload, time};
}

// The source of a page over a standalone world whose messages are collected ("title:
// message"); its commands count the live updates.
struct Rig {
    // Goes to the cell, not to the model: a model sees the line only through its source.
    void push(const Log &log) { CellOperations::append(logs, log); }
    // Payloads of the rows left after filtering, oldest first.
    QStringList shown(LogsViewModel &model) const
    {
        QStringList out;
        for (const Log &log : model.lines()->rows())
            out << log.payload;
        return out;
    }

    int updates() const { return world.commands.debouncedLiveUpdates; }

    // The order of the members matters: the references, the message collector and the source are
    // all initialised from the world, so it comes first and is destroyed last. In the same way
    // `messages` points into `dialogs`.
    StandaloneWorld world;
    ValueCell<FixedList<Log>> &logs = *world.app.logs();
    ValueCell<ClashConfig> &patch = *world.config.patchClashConfig();
    ShownMessages dialogs{world.state};
    QStringList &messages = dialogs.texts;
    LogsSource source{world.context};
};

} // namespace

// Qt Test runs initTestCase() once before the other slots, and filters() once for each row of
// filters_data().
class TestLogsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"dial tcp failed", "warn me", "rule matched", "DNS hijack "};
        QTest::newRow("nothing") << QStringList{} << "" << all;
        QTest::newRow("error chip") << QStringList{"error"} << "" << QStringList{"dial tcp failed"};
        // Chips narrow together: a line would have to match both "error" and "info", and none
        // does.
        QTest::newRow("two chips") << QStringList{"error", "info"} << "" << QStringList{};
        // The level name matches too; the query is lower-cased but not trimmed.
        QTest::newRow("level name")
            << QStringList{} << "warn" << QStringList{"warn me", "DNS hijack "};
        QTest::newRow("trailing blank") << QStringList{} << "hijack " << QStringList{"DNS hijack "};
        QTest::newRow("upper case") << QStringList{} << "DIAL" << QStringList{"dial tcp failed"};
    }
    void filters()
    {
        QFETCH(QStringList, keywords);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        Rig rig;
        rig.push(line(LogLevel::error, "dial tcp failed"));
        rig.push(line(LogLevel::info, "warn me"));
        rig.push(line(LogLevel::debug, "rule matched"));
        // "warn" finds this line by its level alone, while the info line "warn me" is found by its
        // payload.
        rig.push(line(LogLevel::warning, "DNS hijack "));
        LogsViewModel model;
        model.setSource(&rig.source);
        model.setKeywords(keywords);
        model.search(query);
        // Compared without waiting: the filter must be applied by the time the setters return.
        QCOMPARE(rig.shown(model), shown);
    }

    // Twenty lines pushed one event after another, within one throttle window, reach the page
    // as one update holding all of them; a search typed meanwhile stays in force. The window
    // is long past what the pushes take, however slow the machine.
    void burstIsOneUpdate()
    {
        ScopedTimings timings([] {
            Timings t = Timings::current();
            t.listRefresh = std::chrono::seconds(1);
            return t;
        }());
        Rig rig;
        LogsViewModel model;
        model.setSource(&rig.source);
        model.search(QStringLiteral("line"));
        // The spies start after the source and the query are set, so they count only what the
        // pushes cause.
        QSignalSpy changes(&model, &LogsViewModel::shownChanged);
        QSignalSpy inserted(model.lines(), &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(model.lines(), &QAbstractItemModel::modelReset);
        for (int i = 0; i < 20; ++i) {
            rig.push(line(LogLevel::info, QStringLiteral("line %1").arg(i)));
            // Gives queued work a chance to run after each line. Without it the lines could merge
            // merely because no event was handled between them.
            QCoreApplication::processEvents();
        }
        // Does not contain "line", so the model ends with 20 rows out of 21 pushed.
        rig.push(line(LogLevel::info, QStringLiteral("other")));
        QCOMPARE(changes.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 20000);
        // Sits out one more window, 1050 ms, to catch a second update that comes late.
        QTest::qWait(Timings::current().listRefresh.count() + 50);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(model.count(), 20);
        // All twenty rows arrive as one inserted range, without a reset.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(rig.shown(model).last(), QStringLiteral("line 19"));
    }

    // The bounded list drops its oldest lines: the rows slide instead of being rebuilt.
    void boundedListSlides()
    {
        Rig rig;
        // Replaces the list with one bounded at three before the model is attached. It then starts
        // full, with 0, 1 and 2.
        rig.logs.setValue(FixedList<Log>(3));
        for (int i = 0; i < 3; ++i)
            rig.push(line(LogLevel::info, QString::number(i)));
        LogsViewModel model;
        model.setSource(&rig.source);
        QSignalSpy removed(model.lines(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model.lines(), &QAbstractItemModel::rowsInserted);
        // No event runs between these two pushes, so both land in one update: 0, 1, 2 becomes 2,
        // 3, 4.
        rig.push(line(LogLevel::info, QStringLiteral("3")));
        rig.push(line(LogLevel::info, QStringLiteral("4")));
        QTRY_COMPARE(rig.shown(model), (QStringList{"2", "3", "4"}));
        QCOMPARE(removed.size(), 1);
        // Arguments 1 and 2 of rowsRemoved are the first and last row, so rows 0 and 1 leave
        // together.
        QCOMPARE(removed[0][1].toInt(), 0);
        QCOMPARE(removed[0][2].toInt(), 1);
        QCOMPARE(inserted.size(), 1);
    }

    void clearTakesTheSmallerBound()
    {
        Rig rig;
        rig.push(line(LogLevel::info, QStringLiteral("a")));
        LogsViewModel model;
        model.setSource(&rig.source);
        // Lines already in the cell are taken over as soon as the source is set.
        QCOMPARE(model.count(), 1);
        model.clearLogs();
        // The cell holds its new list when clearLogs() returns; the model empties afterwards,
        // hence the wait.
        QCOMPARE(rig.logs.value().maxLength(), AppState::profileChangeBound);
        QTRY_COMPARE(model.count(), 0);
    }

    // Picking the current level sends nothing; another one is stored and sent once.
    void logLevel()
    {
        Rig rig;
        LogsViewModel model;
        model.setSource(&rig.source);
        QCOMPARE(model.logLevel(), QStringLiteral("error"));
        QCOMPARE(model.logLevels(), (QStringList{"debug", "info", "warning", "error", "silent"}));
        model.setLogLevel(QStringLiteral("error"));
        QCOMPARE(rig.updates(), 0);
        QSignalSpy changed(&model, &LogsViewModel::logLevelChanged);
        model.setLogLevel(QStringLiteral("debug"));
        QCOMPARE(rig.patch.value().logLevel, LogLevel::debug);
        QCOMPARE(rig.updates(), 1);
        QCOMPARE(model.logLevel(), QStringLiteral("debug"));
        // Asks for at least one signal, not for an exact number.
        QVERIFY(!changed.isEmpty());
    }

    void exportFormat()
    {
        QCOMPARE(LogExporter::encode({}), QByteArray());
        const QByteArray two = LogExporter::encode(
            {line(LogLevel::info, "started"), line(LogLevel::warning, "日志, payload: x")});
        // The newline separates entries and does not end the last one. A comma in a payload is
        // written as it is, and the text is UTF-8.
        QCOMPARE(two, QStringLiteral("Log(logLevel: LogLevel.info, payload: started, dateTime: "
                                     "2024-05-01 13:45:09)\n"
                                     "Log(logLevel: LogLevel.warning, payload: 日志, payload: x, "
                                     "dateTime: 2024-05-01 13:45:09)")
                          .toUtf8());
        QCOMPARE(LogExporter::proposedName(QDate(2024, 5, 1)),
                 QStringLiteral("App_2024-05-01.log"));
    }

    // The export writes the whole list whatever the filter, then says so; a cancelled dialog
    // writes and says nothing; an empty list gives an empty file.
    void exportWritesTheWholeList()
    {
        QTemporaryDir dir;
        Rig rig;
        LogsViewModel model;
        model.setSource(&rig.source);
        const QString empty = dir.filePath(QStringLiteral("empty.log"));
        model.exportTo(QUrl::fromLocalFile(empty));
        // The message marks the end of the export, so the file is looked at only after it.
        QTRY_COMPARE(rig.messages.size(), 1);
        QCOMPARE(QFileInfo(empty).size(), 0);

        rig.push(line(LogLevel::info, "a"));
        rig.push(line(LogLevel::error, "b"));
        model.setKeywords({QStringLiteral("error")});
        // Neither folder exists yet; the export has to create them.
        const QString path = dir.filePath(QStringLiteral("deep/folder/out.log"));
        model.exportTo(QUrl::fromLocalFile(path));
        QTRY_COMPARE(rig.messages.size(), 2);
        QCOMPARE(rig.messages.last(), QStringLiteral("Tip: Export Successful"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both lines joined by one newline. Had the "error" filter applied, only "b" would be
        // written, with no newline.
        QCOMPARE(file.readAll().count('\n'), 1);

        // An empty URL stands for the cancelled dialog.
        model.exportTo(QUrl());
        // Nothing is expected to happen, so there is no condition to wait for, only a fixed pause.
        QTest::qWait(50);
        QCOMPARE(rig.messages.size(), 2);
    }

    // The page: newest line at the top, a level chip narrows the list, a tap opens the line,
    // a long press on the export button empties the list; no QML warning.
    void page()
    {
        Rig rig;
        rig.push(line(LogLevel::info, "<b>first</b>"));
        rig.push(line(LogLevel::error, "second"));
        // The page creates its own model, so the source is handed over process-wide, before the
        // QML is loaded.
        LogsSource::setProcessInstance(&rig.source);
        // Declared after the rig and so destroyed before it: the page never outlives its source.
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.Logs
            Item {
                LogsView { objectName: "page"; anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        auto *model = screen.find("page")->property("model").value<LogsViewModel *>();
        QVERIFY(model);
        QCOMPARE(model->count(), 2);
        QQuickItem *list = screen.find(QStringLiteral("logList"));
        QVERIFY(list);
        QTRY_VERIFY(list->property("contentHeight").toReal() > 0);

        // Rich text stays plain.
        QQuickItem *payload = screen.find(QStringLiteral("payload"));
        QVERIFY(payload);
        QCOMPARE(payload->property("textFormat").toInt(), 0 /* Text.PlainText */);

        // Read before the click, which changes the rows. Either line's chip will do: their levels
        // differ, so one row remains in both cases.
        const QString level =
            screen.find(QStringLiteral("levelChip"))->property("label").toString();
        screen.click(QStringLiteral("levelChip"));
        QTRY_COMPARE(model->count(), 1);
        QCOMPARE(QString::fromLatin1(enumName(model->lines()->rows().front().logLevel)), level);
        QVERIFY(screen.findVisible(QStringLiteral("keywords")));

        // With a single row left, the payload clicked is that of the front row compared below.
        screen.click(QStringLiteral("payload"));
        QTRY_VERIFY(screen.find(QStringLiteral("detailPayload")));
        QCOMPARE(screen.find(QStringLiteral("detailPayload"))->property("text").toString(),
                 model->lines()->rows().front().payload);
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.find(QStringLiteral("detailPayload")));

        QQuickItem *exportButton = screen.find(QStringLiteral("exportButton"));
        // Emits the signal directly instead of holding the button down for the long-press time.
        QMetaObject::invokeMethod(exportButton, "pressAndHold");
        QTRY_COMPARE(model->count(), 0);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("emptyText")));
        QVERIFY(screen.clean());
        LogsSource::setProcessInstance(nullptr);
    }
};

QTEST_MAIN(TestLogsView)
#include "tst_logs_view.moc"
