/*
 * Exercises the coroutine lock, the debouncer, the throttler and the retry helper against a real
 * event loop and a real clock. Each test sets up jobs that record what ran and when, then spins
 * the loop until the record fills or ten seconds pass, and often waits a little longer to show
 * that nothing more arrives. Windows and pauses are given in the call or come from a Timings value
 * that a ScopedTimings object puts in force for the test. Measured times are checked as lower
 * bounds, less a small slack, so a slow machine does not fail them.
 */
#include "common/async/async_lock.h"
#include "common/async/debouncer.h"
#include "common/async/retry.h"
#include "common/async/throttler.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {
// Tolerance for a timer measured against a QElapsedTimer.
constexpr qint64 kSlack = 5;
} // namespace

class TestTimingHelpers : public QObject {
    Q_OBJECT
private slots:
    // A lock taken down (with its owner) while coroutines wait for it lets each go on, on a
    // later turn of the event loop, with a guard that holds nothing; a waiter given the lock
    // before it went still has it. None waits, and keeps its frame, for good.
    void waitersOfALockThatIsGoneGoOnWithoutIt()
    {
        // Held by pointer so that the test can destroy the lock while coroutines are still
        // suspended on it.
        auto lock = std::make_unique<AsyncLock>();
        // Only await_ready is called, so the test receives no guard whose end could release the
        // lock and hand it to a waiter.
        QVERIFY(lock->lock().await_ready()); // taken, and never given back
        std::vector<bool> held;
        // The lock and the record are parameters, not captures: a coroutine reaches captures
        // through the lambda object, while its parameters are kept in its own frame.
        auto waiter = [](AsyncLock &lock, std::vector<bool> &held) -> QCoro::Task<> {
            const AsyncLock::Guard guard = co_await lock.lock();
            held.push_back(guard.holdsLock());
        };
        // A QCoro task starts running when it is called, so both coroutines are already suspended
        // on the lock before it is reset.
        QCoro::Task<> first = waiter(*lock, held);
        QCoro::Task<> second = waiter(*lock, held);
        lock.reset();
        QVERIFY(held.empty()); // not from inside the lock's destructor
        QTRY_COMPARE_WITH_TIMEOUT(held, (std::vector<bool>{false, false}), 10000);
        // The record is filled before the coroutine returns, so this also checks that each frame
        // ran to its end.
        QVERIFY(first.isReady());
        QVERIFY(second.isReady());
    }

    void debounceRunsLastCallOnceAfterBurst()
    {
        // Calls at 0, 40 and 80 ms with a 120 ms window (the 0/200/400 ms pattern at 1/5).
        ScopedTimings timings(Timings{}.scaled(0.2));
        // The calls below pass no window, so it comes from the scoped timings. They are made
        // later, from timers, so those timings must stay in force during the wait.
        Debouncer debouncer;
        QElapsedTimer clock;
        clock.start();
        std::vector<std::pair<int, qint64>> runs;
        qint64 lastCall = 0;
        for (int i = 1; i <= 3; ++i) {
            // The gaps of 40 ms are shorter than the window of 120 ms, so each call finds the
            // previous job still pending and replaces it. The number i is copied because the loop
            // has ended before the timers fire.
            QTimer::singleShot((i - 1) * 40, this, [&, i] {
                lastCall = clock.elapsed();
                debouncer.call(FunctionTag::savePreferences,
                               [&, i] { runs.emplace_back(i, clock.elapsed()); });
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(runs.size(), std::size_t{1}, 10000);
        // Longer than one window, so a second run from an earlier call would show up here.
        QTest::qWait(150);
        QCOMPARE(runs.size(), std::size_t{1});
        QCOMPARE(runs[0].first, 3);
        // With the last call at 80 ms the job may not run before 80 + 120 - 5 = 195 ms. A window
        // counted from the first call would end at about 120 ms and fail.
        QVERIFY(runs[0].second >= lastCall + 120 - kSlack);
        QVERIFY(!debouncer.isPending(FunctionTag::savePreferences));
    }

    void debounceTagsAreIndependentAndCancelDrops()
    {
        Debouncer debouncer;
        int groups = 0;
        int config = 0;
        int dropped = 0;
        debouncer.cancel(FunctionTag::checkIp); // nothing pending: no effect
        debouncer.call(
            FunctionTag::updateGroups, [&] { ++groups; }, 10ms);
        debouncer.call(
            FunctionTag::updateClashConfig, [&] { ++config; }, 10ms);
        debouncer.call(
            FunctionTag::checkIp, [&] { ++dropped; }, 10ms);
        // The event loop has not run since the call, so the job is still pending here whatever its
        // window.
        debouncer.cancel(FunctionTag::checkIp);
        QTRY_VERIFY_WITH_TIMEOUT(groups == 1 && config == 1, 10000);
        // Three times the window of the cancelled job, enough for it to show if cancel had missed
        // it.
        QTest::qWait(30);
        QCOMPARE(dropped, 0);
        // A cancelled tag can be used again: the same counter now reaches 1.
        debouncer.call(
            FunctionTag::checkIp, [&] { ++dropped; }, 10ms);
        QTRY_COMPARE_WITH_TIMEOUT(dropped, 1, 10000);
    }

    void debounceUsesTheTagWindowOfTheTimings()
    {
        // The general window lies past the test's own wait: only the tag's can run the job.
        Timings shortened;
        shortened.debounce = 1h;
        // The window expected for updateStatus, whose call below passes none of its own.
        shortened.startButton = 20ms;
        ScopedTimings timings(shortened);
        Debouncer debouncer;
        QElapsedTimer clock;
        clock.start();
        // -1 means not run yet, since 0 is a time the clock can return.
        qint64 ranAt = -1;
        debouncer.call(FunctionTag::updateStatus, [&] { ranAt = clock.elapsed(); });
        QTRY_VERIFY_WITH_TIMEOUT(ranAt >= 0, 10000);
        QVERIFY(ranAt >= 20 - kSlack);
    }

    void throttleRunsFirstCallOfWindow()
    {
        // Unlike the debouncer, the throttler keeps the first job of a window and drops later
        // ones, and the job runs when the window ends.
        Throttler throttler;
        QElapsedTimer clock;
        clock.start();
        std::vector<int> runs;
        std::vector<bool> dropped;
        for (int i = 0; i < 3; ++i) {
            // Calls fall at about 0, 20 and 40 ms, all within the window of 60 ms opened by the
            // first.
            QTimer::singleShot(i * 20, this, [&, i] {
                // The result is true when the call was dropped, so the three calls give false,
                // true, true.
                dropped.push_back(throttler.call(
                    FunctionTag::logs, [&, i] { runs.push_back(i); }, 60ms));
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(runs.size(), std::size_t{1}, 10000);
        QVERIFY(clock.elapsed() >= 60 - kSlack);
        QCOMPARE(runs.front(), 0);
        QCOMPARE(dropped, (std::vector<bool>{false, true, true}));
        // After the run a new window opens.
        QCOMPARE(throttler.call(
                     FunctionTag::logs, [&] { runs.push_back(9); }, 10ms),
                 false);
        QTRY_COMPARE_WITH_TIMEOUT(runs.size(), std::size_t{2}, 10000);
        QCOMPARE(runs.back(), 9);
    }

    void throttleCancelDropsPendingJob()
    {
        Throttler throttler;
        int runs = 0;
        QCOMPARE(throttler.call(
                     FunctionTag::requests, [&] { ++runs; }, 20ms),
                 false);
        // Cancel also closes the window: the next call returns false, so it was accepted and not
        // dropped as a repeat.
        throttler.cancel(FunctionTag::requests);
        QCOMPARE(throttler.call(
                     FunctionTag::requests, [&] { runs += 10; }, 20ms),
                 false);
        // The jobs add 1 and 10, so the total names the one that ran: 10 is the second alone, 11
        // would be both.
        QTRY_COMPARE_WITH_TIMEOUT(runs, 10, 10000);
        QTest::qWait(40);
        QCOMPARE(runs, 10);
    }

    void failingJobsAreLoggedNotThrown()
    {
        Debouncer debouncer;
        bool asyncRan = false;
        bool afterwards = false;
        // Thrown straight from the job, in the call that runs it. The next job throws only after a
        // suspension, which takes a different path out.
        debouncer.call(
            FunctionTag::applyProfile, [] { throw std::runtime_error("boom"); }, 5ms);
        debouncer.call(
            FunctionTag::changeProxy,
            [&]() -> QCoro::Task<> {
                asyncRan = true;
                co_await QCoro::sleepFor(1ms);
                throw std::runtime_error("async boom");
            },
            5ms);
        // Due after both failing jobs, so its run shows that neither exception stopped the loop or
        // the debouncer.
        debouncer.call(
            FunctionTag::autoLaunch, [&] { afterwards = true; }, 20ms);
        QTRY_VERIFY_WITH_TIMEOUT(asyncRan && afterwards, 10000);
    }

    void jobIsSkippedWhenItsContextIsGone()
    {
        Debouncer debouncer;
        int runs = 0;
        auto *context = new QObject;
        debouncer.call(
            FunctionTag::handleWill, [&] { ++runs; }, 5ms, context);
        // The context goes while the job is pending. The job under the other tag has a living
        // context and adds 10, so a total of 11 would mean that the first ran too.
        delete context;
        debouncer.call(
            FunctionTag::addCheckIpNum, [&] { runs += 10; }, 5ms, this);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 10, 10000);
        QTest::qWait(20);
        QCOMPARE(runs, 10);
    }

    void retryOutcomes_data()
    {
        QTest::addColumn<QList<int>>("values"); // -1 throws, 0 is refused, >0 is accepted
        QTest::addColumn<int>("expectedRuns");
        QTest::addColumn<int>("expectedValue");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("good at once") << QList<int>{7} << 1 << 7 << QString();
        QTest::newRow("good at third") << QList<int>{0, 0, 5} << 3 << 5 << QString();
        QTest::newRow("always refused")
            << QList<int>{0, 0, 0, 0, 0} << 5 << 0 << "retry exhausted after 5 attempts";
        // The exception of attempt 2 is what the caller gets, although attempts 3 to 5 were
        // refused without an error of their own.
        QTest::newRow("last error wins") << QList<int>{0, -1, 0, 0, 0} << 5 << 0 << "attempt 2";
    }

    void retryOutcomes()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, expectedRuns);
        QFETCH(int, expectedValue);
        QFETCH(QString, expectedError);
        // A single attempt has a pause past the test's own wait, so a pause after the last
        // attempt would not end in time.
        Timings shortened;
        shortened.retryPause = expectedRuns == 1 ? 60s : 50ms;
        ScopedTimings timings(shortened);

        int runs = 0;
        auto task = [&]() -> QCoro::Task<int> {
            // The index is taken before the increment, so afterwards runs is the number of the
            // current attempt: the value at index 1 throws "attempt 2". Past the end of the list
            // the value is 0, a refusal.
            const int value = values.value(runs++, 0);
            co_await QCoro::sleepFor(1ms);
            if (value < 0)
                throw std::runtime_error("attempt " + std::to_string(runs));
            co_return value;
        };
        // Started before the first attempt, so it covers the pauses: five attempts have four, at
        // least 4 * 50 - 5 = 195 ms.
        QElapsedTimer clock;
        clock.start();
        QString error;
        int value = 0;
        try {
            // The predicate returns true for a result to be refused. When retry throws, value
            // keeps its 0, which is what the failing rows expect.
            value = runTask(retry(task, [](int v) { return v == 0; }));
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
        QCOMPARE(runs, expectedRuns);
        QCOMPARE(value, expectedValue);
        QCOMPARE(error, expectedError);
        // One pause between each two attempts.
        QVERIFY(clock.elapsed() >= (expectedRuns - 1) * 50 - kSlack);
    }
};

QTEST_GUILESS_MAIN(TestTimingHelpers)
#include "tst_timing_helpers.moc"
