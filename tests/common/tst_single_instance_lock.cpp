#include "common/platform/instance_activation.h"
#include "common/platform/single_instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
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

    // Only a lock another process holds means another instance: a lock file that cannot be
    // made or opened for writing is a failure of its own, with the reason. (A lock file of
    // another user is played by a folder at its name: it cannot be opened for writing, as
    // root either.)
    void onlyAHeldLockMeansAnotherInstance_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<SingleInstanceLock::Outcome>("outcome");
        QTest::addColumn<int>("error");
        QTest::newRow("free") << "free" << SingleInstanceLock::Outcome::taken << 0;
        QTest::newRow("held by a running instance")
            << "held" << SingleInstanceLock::Outcome::heldElsewhere << EWOULDBLOCK;
        QTest::newRow("folder missing")
            << "missing" << SingleInstanceLock::Outcome::failed << ENOENT;
        QTest::newRow("folder is a file")
            << "under a file" << SingleInstanceLock::Outcome::failed << ENOTDIR;
        QTest::newRow("lock file cannot be opened for writing")
            << "unopenable" << SingleInstanceLock::Outcome::failed << EISDIR;
    }

    void onlyAHeldLockMeansAnotherInstance()
    {
        QFETCH(QString, condition);
        QFETCH(SingleInstanceLock::Outcome, outcome);
        QFETCH(int, error);
        QTemporaryDir dir;
        QString lock = dir.filePath(QStringLiteral("Tavrix.lock"));
        std::unique_ptr<QProcess> holder;
        if (condition == QLatin1String("held")) {
            holder = startProbe(lock);
            QVERIFY(waitUntilLocked(*holder));
        } else if (condition == QLatin1String("missing")) {
            lock = dir.filePath(QStringLiteral("missing/Tavrix.lock"));
        } else if (condition == QLatin1String("under a file")) {
            QFile file(dir.filePath(QStringLiteral("home")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            lock = dir.filePath(QStringLiteral("home/Tavrix.lock"));
        } else if (condition == QLatin1String("unopenable")) {
            QVERIFY(QDir().mkpath(lock));
        }
        SingleInstanceLock attempt;
        const SingleInstanceLock::Attempt result = attempt.tryAcquire(lock);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.error, error);
        QCOMPARE(attempt.isHeld(), outcome == SingleInstanceLock::Outcome::taken);
        if (holder)
            endProbe(*holder);
    }

    // A launch while the instance holding the lock quits waits for it and takes the lock once
    // it is gone; one that never lets go is waited for no longer than the limit.
    void aLaunchWaitsForAQuittingInstance()
    {
        using namespace std::chrono_literals;
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("Tavrix.lock"));
        auto quitting = startProbe(lock);
        QVERIFY(waitUntilLocked(*quitting));
        SingleInstanceLock launch;
        std::future<SingleInstanceLock::Attempt> waited =
            std::async(std::launch::async, [&] { return launch.acquireWithin(lock, 60s); });
        QVERIFY(waited.wait_for(0s) != std::future_status::ready);
        endProbe(*quitting);
        QCOMPARE(waited.get().outcome, SingleInstanceLock::Outcome::taken);
        QVERIFY(launch.isHeld());

        SingleInstanceLock another;
        QCOMPARE(another.acquireWithin(lock, 50ms).outcome,
                 SingleInstanceLock::Outcome::heldElsewhere);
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
        QCOMPARE(InstanceActivation::requestShow(socket, 500ms), InstanceActivation::Answer::none);
        QFile left(socket);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();

        InstanceActivation running;
        QVERIFY(running.listen(socket));
        QSignalSpy shown(&running, &InstanceActivation::showRequested);
        // The later launch waits in its own thread, as it would in its own process.
        const auto ask = [socket] {
            return std::async(std::launch::async,
                              [socket] { return InstanceActivation::requestShow(socket, 5s); });
        };
        std::future<InstanceActivation::Answer> answered = ask();
        QTRY_COMPARE(shown.size(), 1);
        QTRY_VERIFY(answered.wait_for(0s) == std::future_status::ready);
        QCOMPARE(answered.get(), InstanceActivation::Answer::shown);

        // Once it quits it says so, and its window is not asked for.
        running.setQuitting([] { return true; });
        answered = ask();
        QTRY_VERIFY(answered.wait_for(0s) == std::future_status::ready);
        QCOMPARE(answered.get(), InstanceActivation::Answer::quitting);
        QCOMPARE(shown.size(), 1);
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
