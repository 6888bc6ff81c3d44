#include "cells/value_cell.h"
#include "manager/heap_upkeep.h"

#include <QtTest>

using namespace std::chrono_literals;

// The release waits for a quiet moment after the last change it watches, and comes once for a
// run of changes.
class TestHeapUpkeep : public QObject {
    Q_OBJECT
private slots:
    void oneReleaseAfterTheLastChange()
    {
        int released = 0;
        HeapUpkeep upkeep(50ms, [&released] { ++released; });
        ValueCell<int> page(0);
        ValueCell<QString> profiles(QString{});
        upkeep.watch(&page);
        upkeep.watch(&profiles);
        upkeep.watch(nullptr); // a cell the platform lacks is no cell to watch

        QVERIFY(!upkeep.pending());
        page.setValue(1);
        profiles.setValue(QStringLiteral("imported"));
        page.setValue(2);
        QVERIFY(upkeep.pending());
        QCOMPARE(released, 0);
        QTRY_COMPARE(released, 1);
        QVERIFY(!upkeep.pending());
        // Nothing more until something changes again.
        QTest::qWait(120);
        QCOMPARE(released, 1);

        page.setValue(2); // the same value: no change
        QVERIFY(!upkeep.pending());
        upkeep.request();
        QTRY_COMPARE(released, 2);
    }

    // The second change is a timer due before the wait ends: due timers fire in the order they
    // fall due, so it comes first however late the event loop turns.
    void aChangeDuringTheWaitStartsItAgain()
    {
        int released = 0;
        qint64 releasedAt = -1;
        qint64 changedAt = -1;
        QElapsedTimer clock;
        HeapUpkeep upkeep(100ms, [&] {
            ++released;
            releasedAt = clock.elapsed();
        });
        ValueCell<int> page(0);
        upkeep.watch(&page);
        clock.start();
        page.setValue(1);
        QTimer::singleShot(60ms, Qt::PreciseTimer, this, [&] {
            page.setValue(2);
            changedAt = clock.elapsed();
        });
        QTRY_COMPARE(released, 1);
        QVERIFY(changedAt >= 0);
        // A coarse timer may fire 5 % early.
        QVERIFY2(releasedAt >= changedAt + 95,
                 qPrintable(QStringLiteral("%1 after %2").arg(releasedAt).arg(changedAt)));
    }
};

QTEST_GUILESS_MAIN(TestHeapUpkeep)
#include "tst_heap_upkeep.moc"
