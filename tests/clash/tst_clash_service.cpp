#include "clash/clash_service.h"
#include "support/run_task.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using Json = nlohmann::ordered_json;

namespace {
bool processAlive(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}
} // namespace

class TestClashService : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void removesStaleSocketFileAndDeletesItOnDestroy()
    {
        const QString path = m_dir.filePath(QStringLiteral("stale.sock"));
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        ClashService service(settings(path, QStringLiteral("/nonexistent/PelmoCore")));
        service.startAll();
        QVERIFY(runTask(service.preload()));
        QVERIFY(QFile::exists(path));
        QVERIFY(runTask(service.destroy()));
        QVERIFY(!QFile::exists(path));
    }

    void failedStartLeavesRestartPossible()
    {
        ClashService service(settings(socketPath(), QStringLiteral("/nonexistent/PelmoCore")));
        service.startAll();
        QVERIFY(!service.hasProcess());
        QVERIFY(!service.isRestarting());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service.reStart()));
        QVERIFY(!service.isRestarting());
        QVERIFY(runTask(service.shutdown())); // nothing to shut down: still true
    }

    void requestBeforeConnectionIsWrittenOnceTheCoreConnects()
    {
        ClashService service(settings(socketPath(), corePath()));
        QSignalSpy replies(&service, &ClashService::objectReceived);
        service.startAll();
        QVERIFY(service.hasProcess());
        QVERIFY(!service.isConnected());
        service.sendMessage("{\"method\":\"getIsInit\",\"data\":null,\"id\":\"getIsInit#1\"}");
        QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 5000);
        const auto reply = replies.first().first().value<Json>();
        QCOMPARE(reply["id"], Json("getIsInit#1"));
        QCOMPARE(reply["data"], Json(false));
        runTask(service.shutdown());
        runTask(service.destroy());
    }

    void restartStopsTheOldCoreAndIsKeptSingle()
    {
        ClashService service(settings(socketPath(), corePath()));
        service.startAll();
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        const qint64 first = service.processId();
        auto restart = service.reStart();
        auto second = service.reStart(); // returns at once while the first runs
        runTask(std::move(second));
        runTask(std::move(restart));
        const qint64 next = service.processId();
        QVERIFY(next != first);
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(first) || isZombie(first), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        runTask(service.shutdown());
        QVERIFY(!service.hasProcess());
        runTask(service.destroy());
    }

    void newestConnectionWinsAndBadLinesAreSkipped()
    {
        const QString path = socketPath();
        ClashService service(settings(path, QStringLiteral("/nonexistent/PelmoCore")));
        service.startAll();
        QSignalSpy replies(&service, &ClashService::objectReceived);
        QLocalSocket older;
        older.connectToServer(path);
        QVERIFY(older.waitForConnected(2000));
        QTRY_VERIFY(service.isConnected());
        QLocalSocket newer;
        newer.connectToServer(path);
        QVERIFY(newer.waitForConnected(2000));
        QTRY_COMPARE_WITH_TIMEOUT(older.state(), QLocalSocket::UnconnectedState, 2000);

        newer.write("\nnot json\n[1,2]\n\xff\xfe\n  {\"method\":\"getIsInit\",\"id\":\"x\"}\r\n");
        newer.flush();
        QTRY_COMPARE_WITH_TIMEOUT(replies.count(), 1, 2000);
        QCOMPARE(replies.first().first().value<Json>()["id"], Json("x"));

        service.sendMessage("hello");
        QTRY_COMPARE_WITH_TIMEOUT(newer.bytesAvailable(), qint64(6), 2000);
        QCOMPARE(newer.readAll(), QByteArray("hello\n"));
        runTask(service.destroy());
    }

private:
    static bool isZombie(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
    }
    QString socketPath() { return m_dir.filePath(QStringLiteral("s%1.sock").arg(++m_count)); }
    static QString corePath() { return qEnvironmentVariable("TAVRIX_BIN_DIR") + "/PelmoCore"; }
    ClashService::Settings settings(const QString &socket, const QString &core)
    {
        return {socket, core, m_dir.path()};
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

QTEST_GUILESS_MAIN(TestClashService)
#include "tst_clash_service.moc"
