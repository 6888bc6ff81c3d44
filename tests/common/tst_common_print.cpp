/*
 * Tests the route of a log line from the logging call, or from Qt's own logging macros, to the
 * sink that receives it. Each test sets a sink that collects lines in a local list and then checks
 * the prefix, length, thread or filtering of what arrived. The sink and the filter rules are
 * global to the process, so they are reset after each test.
 */
#include "common/base/common_print.h"

#include <QLoggingCategory>
#include <QThread>
#include <QtTest>

namespace {
Q_LOGGING_CATEGORY(lcOurs, "tavrix.test")
Q_LOGGING_CATEGORY(lcForeign, "elsewhere.test")
} // namespace

class TestCommonPrint : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function, failed ones included. The sinks capture locals
    // by reference and would dangle if left set.
    void cleanup()
    {
        CommonPrint::setSink({});
        QLoggingCategory::setFilterRules({});
    }

    void linesReachTheListOnlyOnceASinkIsSet()
    {
        QStringList lines;
        // Logged with no sink set, this line is dropped rather than kept for later: only "ready"
        // is in the list.
        CommonPrint::log(QStringLiteral("[Init] early"));
        CommonPrint::setSink([&](const QString &line) { lines << line; });
        CommonPrint::log(QStringLiteral("[Init] ready"));
        QCOMPARE(lines, QStringList{QStringLiteral("[APP] [Init] ready")});
    }

    void hugeLinesAreCut()
    {
        QStringList lines;
        CommonPrint::setSink([&](const QString &line) { lines << line; });
        // 16 << 20 is 16,777,216 characters, far above the 16,384 the result must stay below.
        CommonPrint::log(QStringLiteral("[Script] ") + QString(16 << 20, QLatin1Char('e')));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].size() < 16384, qPrintable(QString::number(lines[0].size())));
        QVERIFY(lines[0].startsWith(QStringLiteral("[APP] [Script] eee")));
        QVERIFY(lines[0].endsWith(QStringLiteral("characters in all)")));
    }

    void linesFromOtherThreadsArriveOnTheMainThread()
    {
        QList<QThread *> threads;
        QStringList lines;
        CommonPrint::setSink([&](const QString &line) {
            threads << QThread::currentThread();
            lines << line;
        });
        QScopedPointer<QThread> worker(
            QThread::create([] { CommonPrint::log(QStringLiteral("[Worker] done")); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        // wait() blocks without running the event loop; the queued line is delivered while this
        // check processes events.
        QTRY_COMPARE_WITH_TIMEOUT(lines, QStringList{QStringLiteral("[APP] [Worker] done")}, 10000);
        QCOMPARE(threads.first(), QThread::currentThread());
    }

    void everyCategoryOfOursIsOneLog()
    {
        QStringList lines;
        CommonPrint::setSink([&](const QString &line) { lines << line; });
        CommonPrint::installMessageHandler();
        CommonPrint::log(lcOurs(), QStringLiteral("[Net] by call"));
        qCInfo(lcOurs).noquote() << "[Net] by stream";
        qCWarning(lcOurs, "[Net] warned %d", 2);
        qCInfo(lcForeign).noquote() << "not ours";
        // Turning off the info level silences both routes, so log() obeys the category's filter
        // too.
        QLoggingCategory::setFilterRules(QStringLiteral("tavrix.test.info=false"));
        CommonPrint::log(lcOurs(), QStringLiteral("[Net] switched off"));
        qCInfo(lcOurs).noquote() << "[Net] switched off";
        QCOMPARE(lines, (QStringList{QStringLiteral("[APP] [Net] by call"),
                                     QStringLiteral("[APP] [Net] by stream"),
                                     QStringLiteral("[APP] [Net] warned 2")}));
    }

    void aFailingSinkDoesNotReachTheCaller()
    {
        // There is nothing to compare: an exception escaping log() would fail the test.
        CommonPrint::setSink([](const QString &) { throw std::runtime_error("sink"); });
        CommonPrint::log(QStringLiteral("[Test] still fine"));
    }
};

QTEST_GUILESS_MAIN(TestCommonPrint)
#include "tst_common_print.moc"
