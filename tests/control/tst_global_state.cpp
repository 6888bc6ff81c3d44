/*
 * Runs GlobalState on real timers with short periods and checks its update loop, start and stop,
 * notices, dialogs, link opening and wakelock. init builds a new state under the short timings for
 * each test function and data row, and cleanup takes both down. The tests hand in coroutines or
 * callbacks that count in local variables, call the state, and let the event loop run through
 * runTask, qWait or the QTRY checks. Those locals die with the test, so a test whose loop tasks
 * use them stops the loop before it returns.
 */
#include "common/async/timings.h"
#include "common/config/preferences_store.h"
#include "common/desktop/app_navigator.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// Starts from the current values, so timings not named here keep what they had. Tests call it
// again to work out their bounds. With these numbers a notice stays for 100 + 300 = 400 ms, which
// is four gaps.
Timings shortTimings()
{
    Timings timings = Timings::current();
    timings.updateLoop = 40ms;
    timings.noticeGap = 100ms;
    timings.noticeDuration = 300ms;
    return timings;
}

QStringList shownTexts(const MessageManager &messages)
{
    QStringList out;
    for (const auto &message : messages.shownMessages())
        out << message.text;
    return out;
}
} // namespace

class TestGlobalState : public QObject {
    Q_OBJECT

private slots:
    // The timings go in first, so the state is built and used wholly under the short values.
    void init()
    {
        m_timings = std::make_unique<ScopedTimings>(shortTimings());
        m_state = std::make_unique<GlobalState>();
    }

    // QtTest runs this after a failed check too. The state goes first, while the short timings are
    // still in force.
    void cleanup()
    {
        m_state.reset();
        m_timings.reset();
    }

    // A stop that comes while a pass waits makes that pass the last; a start that follows
    // while it still runs keeps the loop going; a failing task ends the pass and the loop.
    void lastPassRule_data()
    {
        QTest::addColumn<bool>("stopDuringPass");
        QTest::addColumn<bool>("startAfterStop");
        QTest::addColumn<bool>("failFirst");
        QTest::addColumn<bool>("keepsRunning");
        QTest::addColumn<int>("secondTaskRuns");

        // secondTaskRuns is read after the first pass alone, so it is 1 even where the loop goes
        // on.
        QTest::newRow("runs on") << false << false << false << true << 1;
        QTest::newRow("stop during a pass") << true << false << false << false << 1;
        QTest::newRow("stop then start during a pass") << true << true << false << true << 1;
        // The first task throws after its wait, so the second task of the same pass is not
        // reached: 0 runs.
        QTest::newRow("failing task") << false << false << true << false << 0;
    }

    // The first task suspends for 30 ms, which holds a pass open while the test calls stop and
    // start. What passFinished reports at the end of that pass is then compared with the loop's
    // own state.
    void lastPassRule()
    {
        QFETCH(bool, stopDuringPass);
        QFETCH(bool, startAfterStop);
        QFETCH(bool, failFirst);
        QFETCH(bool, keepsRunning);
        QFETCH(int, secondTaskRuns);

        UpdateLoop *loop = m_state->updateLoop();
        int firstRuns = 0;
        int secondRuns = 0;
        std::vector<UpdateLoop::Task> tasks{[&]() -> QCoro::Task<> {
                                                ++firstRuns;
                                                co_await QCoro::sleepFor(
                                                    30ms); // waits like a core request
                                                if (failFirst)
                                                    throw std::runtime_error("core went away");
                                            },
                                            [&]() -> QCoro::Task<> {
                                                ++secondRuns;
                                                co_return;
                                            }};
        // Made before the start, so that no end of a pass can be missed.
        QSignalSpy finished(loop, &UpdateLoop::passFinished);
        m_state->startUpdateTasks(tasks);
        // The pass begins inside startUpdateTasks and not one period later: it is already open
        // here, suspended in the first task's sleep.
        QVERIFY(loop->isPassInProgress());
        if (stopDuringPass)
            m_state->stopUpdateTasks();
        // No tasks are passed this time. The loop goes on with the ones it has, as the second run
        // of the first task shows further down.
        if (startAfterStop)
            m_state->startUpdateTasks();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), keepsRunning);
        QCOMPARE(secondRuns, secondTaskRuns);
        QCOMPARE(loop->isActive(), keepsRunning);
        if (keepsRunning) {
            QTRY_VERIFY_WITH_TIMEOUT(firstRuns >= 2, 10000);
        } else {
            QTest::qWait(150); // several periods: nothing more runs
            QCOMPARE(firstRuns, 1);
        }
        m_state->stopUpdateTasks();
        // A pass still waiting would resume into this function's locals after it returned.
        QTRY_VERIFY_WITH_TIMEOUT(!loop->isPassInProgress(), 10000);
    }

    // running goes up before the sleep and down after it, so a second pass entering during those
    // 60 ms would raise most to 2.
    void passesNeverOverlap()
    {
        int running = 0;
        int most = 0;
        int passes = 0;
        m_state->startUpdateTasks(std::vector<UpdateLoop::Task>{[&]() -> QCoro::Task<> {
            ++running;
            most = std::max(most, running);
            co_await QCoro::sleepFor(60ms); // longer than the period
            --running;
            ++passes;
        }});
        // Starts during a pass or while the timer waits change nothing.
        for (int i = 0; i < 5; ++i) {
            // Five calls 20 ms apart span about 100 ms, enough to fall both into the 60 ms pass
            // and into the wait after it. Their empty lists do not replace the tasks either, or
            // passes would not reach 3.
            m_state->startUpdateTasks(std::vector<UpdateLoop::Task>{});
            QTest::qWait(20);
        }
        QTRY_VERIFY_WITH_TIMEOUT(passes >= 3, 5000);
        QCOMPARE(most, 1);
        m_state->stopUpdateTasks();
        // The last pass finishes before its counters go out of scope.
        QTRY_VERIFY_WITH_TIMEOUT(!m_state->updateLoop()->isPassInProgress(), 10000);
    }

    // The second handleStart runs the listener again, but the start time and the single loop stay
    // those of the first call.
    void startTwiceKeepsTheFirstStart()
    {
        QTemporaryDir dir;
        const auto opened = PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore &store = *opened;
        int listenerStarts = 0;
        // The listener is a pair of coroutines: handleStart runs the first, handleStop the second.
        m_state->setCoreListener({[&]() -> QCoro::Task<> {
                                      ++listenerStarts;
                                      co_return;
                                  },
                                  []() -> QCoro::Task<> { co_return; }});
        m_state->setPreferencesStore(&store);
        Config config;
        // With tun enabled, handleStart also sets is_tun_running. handleStop puts that flag back
        // to false although the configuration still has tun on.
        config.patchClashConfig.tun.enable = true;
        m_state->setConfig(config);

        int passes = 0;
        const std::vector<UpdateLoop::Task> tasks{[&]() -> QCoro::Task<> {
            ++passes;
            co_return;
        }};
        QVERIFY(!m_state->isStart());
        runTask(m_state->handleStart(tasks));
        QVERIFY(m_state->isStart());
        // Lets the run time reach 30 ms. Had the second handleStart reset it, the value read
        // afterwards would be close to 0.
        QTest::qWait(30);
        const auto firstRunTime = m_state->runTime();
        runTask(m_state->handleStart(tasks));
        QVERIFY(*m_state->runTime() >= *firstRunTime); // the first start time stays
        QVERIFY(*m_state->runTime() >= 30);
        QCOMPARE(listenerStarts, 2);
        QCOMPARE(store.getBool(QStringLiteral("is_vpn_running")), std::optional<bool>(true));
        QCOMPARE(store.getBool(QStringLiteral("is_tun_running")), std::optional<bool>(true));

        // One loop: over a few periods the pass count grows by one per period at most (each
        // pass arms the next one period on; a coarse timer may fire 5 % early).
        const int before = passes;
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(200);
        const qint64 elapsed = clock.elapsed();
        const qint64 period = shortTimings().updateLoop.count();
        // For 200 ms and a period of 40 ms: 40 - 40 / 20 = 38, and 200 / 38 is 5 in whole numbers,
        // plus 1 for a pass already due, so at most 6. Two loops side by side would make about 10.
        QVERIFY2(
            passes - before <= elapsed / (period - period / 20) + 1,
            qPrintable(QStringLiteral("%1 passes in %2 ms").arg(passes - before).arg(elapsed)));

        runTask(m_state->handleStop());
        QVERIFY(!m_state->isStart());
        QVERIFY(!m_state->runTime());
        QVERIFY(!m_state->updateLoop()->isActive());
        QCOMPARE(store.getBool(QStringLiteral("is_vpn_running")), std::optional<bool>(false));
        QCOMPARE(store.getBool(QStringLiteral("is_tun_running")), std::optional<bool>(false));
    }

    // A stop that waits on a core that answers late (a dead one, at its time limit) does not
    // undo a start asked for meanwhile, nor a start a stop asked for meanwhile.
    void theNewestOfStartAndStopWins()
    {
        QTemporaryDir dir;
        const auto opened = PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")));
        m_state->setPreferencesStore(opened.get());
        // The listener lambdas read these by reference at each call, so a new value makes the next
        // start or stop slow or quick.
        std::chrono::milliseconds startWait{0};
        std::chrono::milliseconds stopWait{0};
        m_state->setCoreListener({[&]() -> QCoro::Task<> { co_await QCoro::sleepFor(startWait); },
                                  [&]() -> QCoro::Task<> { co_await QCoro::sleepFor(stopWait); }});
        const std::vector<UpdateLoop::Task> none;
        runTask(m_state->handleStart(none));

        stopWait = 200ms;
        // The task runs from the call on and is kept instead of awaited. It has already marked the
        // state as stopped and now hangs in the listener for 200 ms, which leaves room for a
        // start.
        auto stopping = m_state->handleStop();
        QVERIFY(!m_state->isStart());
        runTask(m_state->handleStart(none));
        // The older stop ends only now. If it did the rest of its work regardless, it would end
        // the new loop and store false.
        runTask(std::move(stopping));
        QVERIFY(m_state->isStart());
        QVERIFY(m_state->updateLoop()->isActive());
        QCOMPARE(opened->getBool(QStringLiteral("is_vpn_running")), std::optional<bool>(true));

        // The other way round: after a quick stop to get back to rest, a start hangs for 200 ms
        // and a second stop overtakes it.
        stopWait = 0ms;
        startWait = 200ms;
        runTask(m_state->handleStop());
        auto starting = m_state->handleStart(none);
        runTask(m_state->handleStop());
        runTask(std::move(starting));
        QVERIFY(!m_state->isStart());
        QVERIFY(!m_state->updateLoop()->isActive());
        QCOMPARE(opened->getBool(QStringLiteral("is_vpn_running")), std::optional<bool>(false));
    }

    // handleStop clears the started mark before it awaits the listener and ends the loop only
    // after it. An exception in between reaches the caller and leaves isStart false with the loop
    // still active, so the test has to stop the loop itself.
    void failedListenerStopKeepsTheLoop()
    {
        m_state->setCoreListener({[]() -> QCoro::Task<> { co_return; },
                                  []() -> QCoro::Task<> {
                                      throw std::runtime_error("socket closed");
                                      // Not reached, but without it the lambda would be no
                                      // coroutine and would throw straight from the call instead
                                      // of through its Task.
                                      co_return;
                                  }});
        runTask(m_state->handleStart(std::vector<UpdateLoop::Task>{}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(m_state->handleStop()));
        QVERIFY(!m_state->isStart());
        QVERIFY(m_state->updateLoop()->isActive());
        m_state->stopUpdateTasks();
    }

    // A, B and C queued at once join the shown list one gap apart and leave it
    // gap + duration after they appeared, in that order.
    void noticesAppearAndLeaveInStep()
    {
        MessageManager *messages = m_state->messages();
        QList<QStringList> snapshots;
        QList<qint64> times;
        QElapsedTimer clock;
        clock.start();
        // Each change of the list adds one snapshot and one time at the same index. Three notices
        // make six changes: three appearances, three removals.
        connect(messages, &MessageManager::shownChanged, this, [&] {
            snapshots << shownTexts(*messages);
            times << clock.elapsed();
        });
        for (const char *text : {"A", "B", "C"})
            m_state->showNotifier(QString::fromLatin1(text));
        QTRY_COMPARE_WITH_TIMEOUT(snapshots.size(), 6, 10000);
        const QList<QStringList> expected{{"A"},      {"A", "B"}, {"A", "B", "C"},
                                          {"B", "C"}, {"C"},      {}};
        QCOMPARE(snapshots, expected);
        // Appearances at 0, 1 and 2 gaps; removals at 4, 5 and 6 (gap + duration = 4 gaps).
        const qint64 gap = shortTimings().noticeGap.count();
        // Only lower bounds are checked, so a slow machine cannot fail them. The 5 ms allow for a
        // timer that fires a little early: B may follow A after 95 ms, and A may leave after 395
        // ms.
        QVERIFY(times[1] - times[0] >= gap - 5);
        QVERIFY(times[2] - times[1] >= gap - 5);
        QVERIFY(times[3] - times[0] >= 4 * gap - 5);
        QVERIFY(times[4] - times[1] >= 4 * gap - 5);
        QVERIFY(times[5] - times[2] >= 4 * gap - 5);
        QCOMPARE(messages->currentText(), QString());
    }

    // The first text is shown at once. The nine repeats and the empty text are dropped on arrival,
    // neither shown nor left waiting.
    void noticeQueueDropsRepeatsAndEmptyTexts()
    {
        MessageManager *messages = m_state->messages();
        for (int i = 0; i < 10; ++i)
            m_state->showNotifier(QStringLiteral("core error"));
        m_state->showNotifier(QString());
        QCOMPARE(shownTexts(*messages), QStringList{"core error"});
        QCOMPARE(messages->pendingCount(), std::size_t(0));
        QTRY_COMPARE_WITH_TIMEOUT(messages->shownMessages().size(), std::size_t(0), 10000);
    }

    // 16 << 20 is 16,777,216 characters; what is shown must stay under 8192 and end with the note
    // that closes a cut text.
    void hugeNoticeIsCut()
    {
        MessageManager *messages = m_state->messages();
        m_state->showNotifier(QString(16 << 20, QLatin1Char('e')));
        QVERIFY2(messages->currentText().size() < 8192,
                 qPrintable(QString::number(messages->currentText().size())));
        QVERIFY(messages->currentText().endsWith(QStringLiteral("characters in all)")));
    }

    // The current notice is the newest one shown. Pressing its action runs the callback and takes
    // that notice away, so the one before it becomes current again.
    void noticeActions()
    {
        MessageManager *messages = m_state->messages();
        m_state->showNotifier(QStringLiteral("label only"), QStringLiteral("Undo"));
        QCOMPARE(messages->currentActionLabel(), QString()); // no action: no button

        int pressed = 0;
        // 100 + 20 = 120 ms lets the gap pass, while the first notice, which stays for 400 ms, is
        // still up for the last check.
        QTest::qWait(shortTimings().noticeGap.count() + 20);
        m_state->showNotifier(QStringLiteral("with action"), QStringLiteral("Undo"),
                              [&] { ++pressed; });
        QTRY_COMPARE(messages->currentText(), QStringLiteral("with action"));
        QCOMPARE(messages->currentActionLabel(), QStringLiteral("Undo"));
        messages->pressAction(messages->currentId());
        QCOMPARE(pressed, 1);
        QCOMPARE(messages->currentText(), QStringLiteral("label only"));
    }

    // The navigator emits requests, and the lambdas answer them by id through finish, which lets
    // the waiting showMessage or showCommonDialog return.
    void dialogsGoThroughTheNavigator()
    {
        // Without an interface a message dialog gives nothing.
        QCOMPARE(runTask(m_state->showMessage(QStringLiteral("Reset?"))), std::nullopt);

        AppNavigator navigator;
        m_state->setNavigator(&navigator);
        QString askedTitle;
        QVariant answer;
        connect(&navigator, &AppNavigator::messageRequested, this,
                [&](int id, const QString &, const QString &title, const QString &) {
                    askedTitle = title;
                    // Answers from a later turn of the event loop, as a user would. answer is
                    // captured by reference, so each call gets the value set just before it.
                    QTimer::singleShot(0, &navigator,
                                       [&navigator, id, &answer] { navigator.finish(id, answer); });
                });
        connect(&navigator, &AppNavigator::pageRequested, this,
                [&](int id, const QString &page, const QVariantMap &) {
                    QTimer::singleShot(0, &navigator, [&navigator, id, page] {
                        navigator.finish(id, page + QStringLiteral(" closed"));
                    });
                });
        answer = true;
        QCOMPARE(runTask(m_state->showMessage(QStringLiteral("Reset?"), QStringLiteral("Data"))),
                 std::optional<bool>(true));
        QCOMPARE(askedTitle, QStringLiteral("Data"));
        answer = false;
        QCOMPARE(runTask(m_state->showMessage(QStringLiteral("Reset?"))),
                 std::optional<bool>(false));
        // An invalid QVariant comes back as nullopt, which keeps a dismissal apart from a plain
        // no.
        answer = QVariant(); // dismissed by a tap beside the dialog
        QCOMPARE(runTask(m_state->showMessage(QStringLiteral("Reset?"))), std::nullopt);
        QCOMPARE(runTask(m_state->showCommonDialog(QStringLiteral("Editor"))).toString(),
                 QStringLiteral("Editor closed"));
    }

    void speedTestOpensInTheBrowser()
    {
        m_state->openUrl(); // without an opener nothing happens
        QList<QUrl> opened;
        m_state->setUrlOpener([&opened](const QUrl &url) { opened << url; });
        m_state->openUrl();
        // One entry: the call made before the opener was set is not kept and replayed.
        QCOMPARE(opened, QList<QUrl>{GlobalState::speedTestUrl()});
        QCOMPARE(opened.first().scheme(), QStringLiteral("https"));
    }

    // An update before a controller is set is dropped and emits no signal, which is why the spy
    // counts 1 after two calls.
    void wakelockWaitsForTheController()
    {
        QSignalSpy spy(m_state.get(), &GlobalState::wakelockStateChanged);
        m_state->updateWakelockState(true);
        QVERIFY(!m_state->wakelockState());
        QObject controller;
        m_state->setAppController(&controller);
        QVERIFY(m_state->appControllerReady());
        m_state->updateWakelockState(true);
        QVERIFY(m_state->wakelockState());
        QCOMPARE(spy.count(), 1);
    }

private:
    // Declared before m_state, so that member destruction also takes the state down first.
    std::unique_ptr<ScopedTimings> m_timings;
    std::unique_ptr<GlobalState> m_state;
};

QTEST_GUILESS_MAIN(TestGlobalState)
#include "tst_global_state.moc"
