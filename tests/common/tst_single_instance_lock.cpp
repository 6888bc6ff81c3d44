#include "common/platform/single_instance_lock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestSingleInstanceLock)
#include "tst_single_instance_lock.moc"
