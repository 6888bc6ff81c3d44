#include "common/platform/instance_activation.h"
#include "common/platform/single_instance_lock.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>

namespace {
constexpr int kWaitMs = 10000;

QString probePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/instance_lock_probe");
}

// Starts a probe on the lock file; it holds the lock until its input closes.
std::unique_ptr<QProcess> startProbe(const QString &lockPath)
{
    auto probe = std::make_unique<QProcess>();
    probe->start(probePath(), {lockPath});
    return probe;
}

bool waitUntilLocked(QProcess &probe)
{
    return probe.waitForReadyRead(kWaitMs) && probe.readAllStandardOutput() == "locked\n";
}

void endProbe(QProcess &probe)
{
    probe.closeWriteChannel();
    probe.waitForFinished(kWaitMs);
}
} // namespace

class TestSingleInstanceLock : public QObject {
    Q_OBJECT
private slots:
    void aSecondInstanceEndsWithCodeZeroWhileTheFirstRuns()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("Tavrix.lock"));
        auto first = startProbe(lock);
        QVERIFY(waitUntilLocked(*first));

        auto second = startProbe(lock);
        QVERIFY(second->waitForFinished(kWaitMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(second->readAllStandardOutput().isEmpty());

        QCOMPARE(first->state(), QProcess::Running);
        endProbe(*first);
        QCOMPARE(first->exitCode(), 0);
    }

    void theLockGoesWithAKilledProcess()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("Tavrix.lock"));
        auto killed = startProbe(lock);
        QVERIFY(waitUntilLocked(*killed));
        killed->kill();
        QVERIFY(killed->waitForFinished(kWaitMs));
        QVERIFY(QFile::exists(lock));

        auto next = startProbe(lock);
        QVERIFY(waitUntilLocked(*next));
        endProbe(*next);
    }

    void childrenDoNotKeepTheLock()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("Tavrix.lock"));
        auto owner = std::make_unique<SingleInstanceLock>();
        QVERIFY(owner->acquire(lock));
        QVERIFY(owner->isHeld());
        SingleInstanceLock sameProcess;
        QVERIFY(!sameProcess.acquire(lock));

        // A child started while the lock is held, still running after it is released.
        auto child = startProbe(dir.filePath(QStringLiteral("other.lock")));
        QVERIFY(waitUntilLocked(*child));
        owner.reset();

        auto next = startProbe(lock);
        QVERIFY(waitUntilLocked(*next));
        endProbe(*next);
        endProbe(*child);
    }

    void aLockFileThatCannotBeCreatedFails()
    {
        QTemporaryDir dir;
        SingleInstanceLock lock;
        QVERIFY(!lock.acquire(dir.filePath(QStringLiteral("missing/Tavrix.lock"))));
        QVERIFY(!lock.isHeld());
    }

    // A later launch asks the running instance to show its window: the request fails while
    // nothing listens, and reaches the instance once it listens, also where a killed run left
    // its socket file behind.
    void laterLaunchAsksTheRunningInstanceToShow()
    {
        using namespace std::chrono_literals;
        QTemporaryDir dir;
        const QString socket =
            InstanceActivation::socketPathFor(dir.filePath(QStringLiteral("Tavrix.lock")));
        QVERIFY(!InstanceActivation::requestShow(socket, 500ms));
        QFile left(socket);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();

        InstanceActivation running;
        QVERIFY(running.listen(socket));
        QSignalSpy shown(&running, &InstanceActivation::showRequested);
        // The later launch waits in its own thread, as it would in its own process.
        std::future<bool> answered = std::async(
            std::launch::async, [socket] { return InstanceActivation::requestShow(socket, 5s); });
        QTRY_COMPARE(shown.size(), 1);
        QTRY_VERIFY(answered.wait_for(0s) == std::future_status::ready);
        QVERIFY(answered.get());
    }

    // Anything but the request is dropped without showing the window.
    void strayPeersAreDropped_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("another line") << QByteArray("open\n");
        QTest::newRow("a long line") << QByteArray(200, 'x');
    }

    void strayPeersAreDropped()
    {
        QFETCH(QByteArray, sent);
        QTemporaryDir dir;
        const QString socket =
            InstanceActivation::socketPathFor(dir.filePath(QStringLiteral("Tavrix.lock")));
        InstanceActivation running;
        QVERIFY(running.listen(socket));
        QSignalSpy shown(&running, &InstanceActivation::showRequested);
        QLocalSocket peer;
        peer.connectToServer(socket);
        QTRY_COMPARE(peer.state(), QLocalSocket::ConnectedState);
        peer.write(sent);
        QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(shown.size(), 0);
    }

    // A lock file too deep for a local socket beside it gets a short one of its own.
    void socketPathFitsALocalSocket()
    {
        const QString deep = QStringLiteral("/tmp/") + QString(150, QLatin1Char('d'));
        const QString first = InstanceActivation::socketPathFor(deep + QStringLiteral("/a.lock"));
        const QString second = InstanceActivation::socketPathFor(deep + QStringLiteral("/b.lock"));
        QVERIFY(first.size() <= 100);
        QVERIFY(first != second);
        QCOMPARE(InstanceActivation::socketPathFor(QStringLiteral("/home/u/Tavrix.lock")),
                 QStringLiteral("/home/u/Tavrix.lock.sock"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceLock)
#include "tst_single_instance_lock.moc"
