#include "clash/clash_core.h"
#include "clash/clash_message.h"
#include "clash/clash_service.h"
#include "clash_fixtures.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "common/profiles/profile_store.h"
#include "support/process_state.h"
#include "support/run_task.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroSignal>

#include <sys/stat.h>

#include <csignal>
#include <optional>
#include <unistd.h>

namespace {
// How long a stopped core may take to go on a machine running many tests at once.
constexpr int kProcessEndMs = 20000;

struct LogListener : AppMessageListener {
    QStringList logs;
    void onLog(const Log &log) override { logs << log.payload; }
    void onDelay(const Delay &) override {}
    void onRequest(const TrackerInfo &) override {}
    void onLoaded(const QString &) override {}
    void onLimit(const CoreLimit &) override {}
};
// Validates a configuration, and once that is answered, validates it again.
QCoro::Task<std::pair<QString, QString>> askTwice(ClashService &service)
{
    QString first = co_await service.validateConfig(QStringLiteral("mode: rule"));
    QString second = co_await service.validateConfig(QStringLiteral("mode: rule"));
    co_return std::pair{std::move(first), std::move(second)};
}

// Takes the test process itself for the core, so a test can speak the core's side.
class SelfPeerService : public ClashService {
public:
    using ClashService::ClashService;

protected:
    qint64 expectedPeerPid() const override { return ::getpid(); }
};
} // namespace

class TestClashService : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Every reply limit of the link past the test's own wait for an answer (runTask's
        // 10 s): the shortest, getProxies's, is a sixth of the base.
        m_timings.emplace(Timings{}.scaled(4));
    }
    void cleanup() { m_timings.reset(); }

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
        struct stat info {};
        QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
        QCOMPARE(info.st_mode & 0077, 0u); // only the owner may connect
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

    void unboundSocketFailsStartUp()
    {
        const QString path = m_dir.filePath(QStringLiteral("missing-dir/core.sock"));
        ClashService service(settings(path, corePath()));
        service.startAll();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service.preload()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service.reStart()));
        QVERIFY(!service.hasProcess());
    }

    void requestBeforeConnectionIsWrittenOnceTheCoreConnects()
    {
        ClashService service(settings(socketPath(), corePath()));
        service.startAll();
        QVERIFY(service.hasProcess());
        QVERIFY(!service.isConnected());
        // Only an answer gives a number; the default would be the empty text.
        const QString memory = runTask(service.getMemory());
        QVERIFY2(memory.toLongLong() > 0, qPrintable(memory));
        const qint64 pid = service.processId();
        runTask(service.shutdown());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), kProcessEndMs);
        runTask(service.destroy());
    }

    void typedOperationsAgainstTheCore()
    {
        ClashService service(settings(socketPath(), corePath()));
        ClashMessage hub;
        LogListener listener;
        hub.addListener(&listener);
        service.setMessageHub(&hub);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
        ProfileStore store(
            {m_dir.filePath(QStringLiteral("profiles")), m_dir.filePath(QStringLiteral("tmp"))});
        store.writeEncrypted(QStringLiteral("p1"), kLiveProfile);
        ClashCore core(&service, m_dir.filePath(QStringLiteral("home")));
        core.setProfileStore(&store);
        service.startAll();
        QVERIFY(runTask(core.preload()));

        QVERIFY(!runTask(core.isInit()));
        QVERIFY(runTask(core.init(true, 14)));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("home/GeoSite.dat"))));
        QCOMPARE(runTask(core.validateConfig(kLiveProfile)), QString());
        QVERIFY(!runTask(core.validateConfig(QStringLiteral("proxies: 3"))).isEmpty());

        const Json config = runTask(core.getConfig(QStringLiteral("p1")));
        QVERIFY(QDir(store.plainCopyDir()).isEmpty());
        QCOMPARE(config["proxies"][0]["name"], Json("Tokyo 01"));
        SetupParams setup{config,
                          {{QStringLiteral("Proxy"), QStringLiteral("DIRECT")}},
                          QStringLiteral("http://127.0.0.1:9/generate_204")};
        QCOMPARE(runTask(core.setupConfig(setup)), QString());

        auto groups = runTask(core.getProxiesGroups());
        QCOMPARE(groups.size(), 2u);
        QCOMPARE(groups[0].name, QStringLiteral("GLOBAL"));
        QCOMPARE(groups[1].now, std::optional<QString>(QStringLiteral("DIRECT")));
        QCOMPARE(runTask(core.changeProxy({QStringLiteral("Proxy"), "Tokyo 01"})), QString());
        groups = runTask(core.getProxiesGroups());
        QCOMPARE(groups[1].now, std::optional<QString>(QStringLiteral("Tokyo 01")));

        // Nobody listens on port 9: the test fails fast with -1.
        const auto delay = runTask(core.getDelay(setup.testUrl, QStringLiteral("Tokyo 01")));
        QCOMPARE(delay.value, -1);
        QCOMPARE(runTask(core.getTraffic()).up().value(), 0);
        QVERIFY(runTask(core.getConnections()).empty());
        QVERIFY(runTask(core.getMemory()) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!listener.logs.isEmpty(), 5000);

        runTask(core.shutdown());
        runTask(core.destroy());
        QVERIFY(!QFile::exists(service.settings().socketPath));
    }

    void largeLinesCrossInBothDirections()
    {
        // Far more than a socket buffer each way: the request goes out in pieces as the core
        // reads, and the reply comes back in many reads. Twenty thousand proxies take the
        // sanitised core longer than the application's reply limits on a busy machine.
        ScopedTimings slow(Timings{}.scaled(12));
        constexpr auto kSlowLimit = std::chrono::seconds(60);
        Json proxies = Json::array();
        Json names = Json::array();
        for (int i = 0; i < 20000; ++i) {
            const std::string name = "node-" + std::to_string(i);
            proxies.push_back({{"name", name},
                               {"type", "ss"},
                               {"server", "127.0.0.1"},
                               {"port", 9},
                               {"cipher", "aes-128-gcm"},
                               {"password", "secret"}});
            names.push_back(name);
        }
        const Json config = {
            {"mode", "rule"},
            {"proxies", proxies},
            {"proxy-groups",
             Json::array({{{"name", "Proxy"}, {"type", "select"}, {"proxies", names}}})},
            {"rules", Json::array({"MATCH,Proxy"})}};
        ClashService service(settings(socketPath(), corePath()));
        service.startAll();
        const SetupParams setup{config, {}, QStringLiteral("http://127.0.0.1:9/generate_204")};
        QVERIFY(Action::withParams(ActionMethod::setupConfig, setup, {}).toJsonText().size() >
                2 << 20);
        QCOMPARE(runTask(service.setupConfig(setup), kSlowLimit), QString());
        const Json all = runTask(service.getProxies(), kSlowLimit);
        QVERIFY(all.contains("node-19999"));
        QCOMPARE(all["Proxy"]["all"].size(), 20000u);
        runTask(service.shutdown());
        runTask(service.destroy());
    }

    void coreThatDiesYieldsDefaultsUntilRestarted()
    {
        ClashService service(settings(socketPath(), corePath()));
        service.startAll();
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        const qint64 crashed = service.processId();
        QCOMPARE(::kill(static_cast<pid_t>(crashed), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!service.isConnected(), 5000);
        {
            // Asked while no core runs, a request ends at its limit, here 300 ms, with its
            // default; the restarted core's answer below has the application's limits.
            Timings timings = Timings{}.scaled(0.01);
            timings.requestCleanup = std::chrono::milliseconds(50);
            ScopedTimings fast(timings);
            QCOMPARE(runTask(service.validateConfig(QStringLiteral("mode: rule"))),
                     ClashHandlerInterface::kNoAnswer);
        }

        runTask(service.reStart());
        QVERIFY(service.processId() != crashed);
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        QCOMPARE(runTask(service.validateConfig(QStringLiteral("mode: rule"))), QString());
        runTask(service.shutdown());
        runTask(service.destroy());
    }

    // Requests waiting on a core that dies end at once with their defaults, not at their
    // (default, 30 s) limits; so do the ones sent after its death when the restart begins,
    // and what their callers ask next reaches the new core.
    void requestsToACoreThatDiesEndAtOnce()
    {
        ClashService service(settings(socketPath(), corePath()));
        service.startAll();
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        const auto pid = static_cast<pid_t>(service.processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0); // it can no longer answer
        auto waiting = service.validateConfig(QStringLiteral("mode: rule"));
        QCOMPARE(::kill(pid, SIGKILL), 0);
        QCOMPARE(runTask(std::move(waiting)), ClashHandlerInterface::kNoAnswer);
        QVERIFY(service.hasEnded());

        auto late = askTwice(service);
        runTask(service.reStart());
        // The second question, asked the moment the restart ended the first, goes to the new
        // core rather than waiting out its limit on the dead one.
        QCOMPARE(runTask(std::move(late)),
                 (std::pair{ClashHandlerInterface::kNoAnswer, QString()}));
        QVERIFY(!service.hasEnded());
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        QCOMPARE(runTask(service.validateConfig(QStringLiteral("mode: rule"))), QString());
        runTask(service.shutdown());
        runTask(service.destroy());
    }

    // Another process of the same user connecting to the socket is refused: the link stays
    // with the core that was started, which keeps answering.
    void onlyTheStartedCoreMayConnect()
    {
        const QString path = socketPath();
        ClashService service(settings(path, corePath()));
        service.startAll();
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        QLocalSocket intruder;
        intruder.connectToServer(path);
        QTRY_COMPARE_WITH_TIMEOUT(intruder.state(), QLocalSocket::UnconnectedState, 10000);
        QVERIFY(service.isConnected());
        QVERIFY(runTask(service.getMemory()).toLongLong() > 0);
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
        QTRY_VERIFY_WITH_TIMEOUT(processGone(first), kProcessEndMs);
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 5000);
        runTask(service.shutdown());
        QVERIFY(!service.hasProcess());
        runTask(service.destroy());
    }

    // A restart closes the link to the core it replaces, so that core ends even if it never
    // sees the signal, and nothing it still sends is taken for the new core's.
    void restartClosesTheReplacedCoresLink()
    {
        const QString path = socketPath();
        SelfPeerService service(settings(path, QStringLiteral("/nonexistent/PelmoCore")));
        service.startAll();
        QLocalSocket replaced;
        replaced.connectToServer(path);
        QVERIFY(replaced.waitForConnected(10000));
        QTRY_VERIFY(service.isConnected());
        // No core can start from the missing program: the restart fails after the old link.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service.reStart()));
        QVERIFY(!service.isConnected());
        QTRY_COMPARE_WITH_TIMEOUT(replaced.state(), QLocalSocket::UnconnectedState, 5000);
        runTask(service.destroy());
    }

    void newestConnectionWinsAndBadLinesAreSkipped()
    {
        const QString path = socketPath();
        SelfPeerService service(settings(path, QStringLiteral("/nonexistent/PelmoCore")));
        service.startAll();
        QLocalSocket older;
        older.connectToServer(path);
        QVERIFY(older.waitForConnected(10000));
        QTRY_VERIFY(service.isConnected());
        QLocalSocket newer;
        newer.connectToServer(path);
        QVERIFY(newer.waitForConnected(10000));
        QTRY_COMPARE_WITH_TIMEOUT(older.state(), QLocalSocket::UnconnectedState, 10000);

        std::optional<QString> answer;
        startDetached([](ClashService &s, std::optional<QString> &out) -> QCoro::Task<> {
            auto task = s.validateConfig(QStringLiteral("mode: rule"));
            out = co_await task;
        }(service, answer));
        QTRY_VERIFY_WITH_TIMEOUT(newer.canReadLine(), 10000);
        const Json request = Json::parse(newer.readLine().trimmed().toStdString());
        QCOMPARE(request["method"], Json("validateConfig"));
        QCOMPARE(request["data"], Json("mode: rule"));

        // Garbage, then the reply in two pieces with spaces and a CR LF split between them.
        const Json reply = {{"method", "validateConfig"}, {"data", "bad"}, {"id", request["id"]}};
        newer.write(kGarbageThenReply);
        newer.write(QByteArray("  ") + QByteArray::fromStdString(reply.dump()) + "  \r");
        newer.flush();
        QTest::qWait(20);
        newer.write("\n");
        newer.flush();
        QTRY_VERIFY_WITH_TIMEOUT(answer, 10000);
        QCOMPARE(*answer, QStringLiteral("bad"));
        runTask(service.destroy());
    }

private:
    QString socketPath() { return m_dir.filePath(QStringLiteral("s%1.sock").arg(++m_count)); }
    static QString corePath() { return qEnvironmentVariable("TAVRIX_BIN_DIR") + "/PelmoCore"; }
    ClashService::Settings settings(const QString &socket, const QString &core)
    {
        return {socket, core, m_dir.path()};
    }

    QTemporaryDir m_dir;
    int m_count = 0;
    std::optional<ScopedTimings> m_timings;
};

QTEST_GUILESS_MAIN(TestClashService)
#include "tst_clash_service.moc"
