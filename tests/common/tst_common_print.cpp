#include "common/base/common_print.h"

#include <QThread>
#include <QtTest>

class TestCommonPrint : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CommonPrint::setSink({}); }

    void linesReachTheListOnlyOnceASinkIsSet()
    {
        QStringList lines;
        CommonPrint::log(QStringLiteral("[Init] early"));
        CommonPrint::setSink([&](const QString &line) { lines << line; });
        CommonPrint::log(QStringLiteral("[Init] ready"));
        QCOMPARE(lines, QStringList{QStringLiteral("[APP] [Init] ready")});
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
        QTRY_COMPARE_WITH_TIMEOUT(lines, QStringList{QStringLiteral("[APP] [Worker] done")}, 2000);
        QCOMPARE(threads.first(), QThread::currentThread());
    }

    void aFailingSinkDoesNotReachTheCaller()
    {
        CommonPrint::setSink([](const QString &) { throw std::runtime_error("sink"); });
        CommonPrint::log(QStringLiteral("[Test] still fine"));
    }
};

QTEST_GUILESS_MAIN(TestCommonPrint)
#include "tst_common_print.moc"
