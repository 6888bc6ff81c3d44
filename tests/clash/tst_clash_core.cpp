// The typed operations: what each makes of the core's replies.
#include "clash/clash_core.h"
#include "clash_fixtures.h"
#include "common/profiles/profile_store.h"
#include "fake_transport.h"
#include "log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {
// Replies by action name; an action without a scripted reply gets no answer.
struct ScriptedCore : FakeTransport {
    ScriptedCore()
    {
        // The reply is looked up when a request is sent, so a test can script a new answer between
        // two calls on the same core.
        respond = [this](FakeTransport &self, const Json &action) {
            const auto it = replies.find(action["method"].get<std::string>());
            if (it != replies.end())
                self.replyTo(action, it->second.first, it->second.second);
        };
    }
    void script(const std::string &method, const Json &data, int code = 0)
    {
        // Replaces an earlier script for the same action. The tests pass -1 as the code to make
        // the reply an error.
        replies[method] = {data, code};
    }
    std::map<std::string, std::pair<Json, int>> replies;
};

// A file that cannot be opened reads as empty, so a check for non-empty content also proves that
// the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Runs ClashCore against a scripted transport, with no core process. Each test scripts the raw
// reply, runs the operation to its end with runTask() and checks the typed result, the exception
// or the log line.
class TestClashCore : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole run: at 1/1000 a limit of 30 s becomes 30 ms, so tests with a silent
    // core stay short.
    void initTestCase() { m_fast.emplace(Timings{}.scaled(0.001)); }

    void init()
    {
        // Every test gets a new core, with no scripts and no recorded requests. The temporary
        // directory is shared, which is why the tests use different names below it.
        m_core = std::make_unique<ScriptedCore>();
        m_clash = std::make_unique<ClashCore>(m_core.get(), m_dir.filePath(QStringLiteral("home")));
    }

    void groupsKeepGlobalOrderAndSkipUnknownNames()
    {
        m_core->script("getProxies", Json::parse(kProxiesMap));
        const auto groups = runTask(m_clash->getProxiesGroups());
        // GLOBAL lists Missing, Tokyo, Proxy and Auto. Missing has no entry and Tokyo has no
        // member list, so Proxy and Auto remain, in that order, behind GLOBAL itself: three
        // groups.
        QCOMPARE(groups.size(), 3u);
        QCOMPARE(groups[0].name, QStringLiteral("GLOBAL"));
        QCOMPARE(groups[1].name, QStringLiteral("Proxy"));
        QCOMPARE(groups[2].name, QStringLiteral("Auto"));
        QCOMPARE(groups[1].all.size(), qsizetype(2)); // "Gone" has no entry
        QCOMPARE(groups[1].all[0].name, QStringLiteral("Auto"));

        // An empty map means no groups, while a map that has entries but no GLOBAL is an error.
        m_core->script("getProxies", Json::object());
        QVERIFY(runTask(m_clash->getProxiesGroups()).empty());
        m_core->script("getProxies", {{"Tokyo", {{"name", "Tokyo"}, {"type", "Direct"}}}});
        QVERIFY_THROWS_EXCEPTION(std::exception, runTask(m_clash->getProxiesGroups()));
    }

    void trafficFallsBackToZero()
    {
        LogCapture logs;
        // Empty text counts as zero traffic without a log line; text that is not JSON also gives
        // zero but is logged.
        m_core->script("getTraffic", "");
        QCOMPARE(runTask(m_clash->getTraffic()).up().value(), 0);
        QVERIFY(logs.lines.isEmpty());
        m_core->script("getTraffic", "not json");
        QCOMPARE(runTask(m_clash->getTraffic()).down().value(), 0);
        QVERIFY(logs.contains(QStringLiteral("Failed to parse traffic: ")));
        m_core->script("getTotalTraffic", kTrafficReply);
        const auto totals = runTask(m_clash->getTotalTraffic());
        QCOMPARE(totals.up().value(), 1);
        QCOMPARE(totals.down().value(), 2);
    }

    // A reply nested thousands of levels deep is refused like any malformed reply
    // instead of exhausting the stack while it is read.
    void deeplyNestedRepliesAreRefused()
    {
        LogCapture logs;
        // The brackets balance, so this is well-formed JSON and only its depth of 9000 can get it
        // refused.
        const std::string deep = std::string(9000, '[') + std::string(9000, ']');
        m_core->script("getTraffic", deep);
        QCOMPARE(runTask(m_clash->getTraffic()).up().value(), 0);
        // Refused by the depth limit before any tree was built, not read and then rejected.
        QVERIFY(logs.contains(QStringLiteral("nesting deeper than")));
        m_core->script("getConnections", deep);
        QVERIFY(runTask(m_clash->getConnections()).empty());
        // Traffic and connections have a fallback value, but a delay has none, so the refusal
        // reaches the caller as an exception.
        m_core->script("asyncTestDelay", deep);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 runTask(m_clash->getDelay(QStringLiteral("u"), "Tokyo")));
    }

    void delayAndMemoryReplies()
    {
        m_core->script("asyncTestDelay", "");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(m_clash->getDelay(QStringLiteral("u"), "Tokyo")));
        // A value of -1 is a normal result that stands for a timed-out test, unlike the empty
        // reply above, which throws.
        m_core->script("asyncTestDelay", kTimedOutDelay);
        QCOMPARE(runTask(m_clash->getDelay(QStringLiteral("http://t/"), "Tokyo")).value, -1);

        m_core->script("getMemory", "");
        QCOMPARE(runTask(m_clash->getMemory()), 0);
        // The core sends the number as decimal text; 73400320 is 70 * 1024 * 1024. Empty text
        // counts as 0, but other text that is no number throws.
        m_core->script("getMemory", "73400320");
        QCOMPARE(runTask(m_clash->getMemory()), 73400320);
        m_core->script("getMemory", "lots");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runTask(m_clash->getMemory()));
    }

    void connectionsAreReadOrDropped()
    {
        LogCapture logs;
        m_core->script("getConnections", kConnectionsReply);
        const auto connections = runTask(m_clash->getConnections());
        QCOMPARE(connections.size(), 1u);
        QCOMPARE(connections[0].metadata.host, QStringLiteral("example.org"));
        // The list holds the number 1 where an object is expected. The whole reply is dropped and
        // logged, and the caller sees an empty list.
        m_core->script("getConnections", kBadConnectionsReply);
        QVERIFY(runTask(m_clash->getConnections()).empty());
        QVERIFY(logs.contains(QStringLiteral("Failed to parse connections: ")));
    }

    void providersAreReadOrDropped()
    {
        LogCapture logs;
        m_core->script("getExternalProviders", "");
        QVERIFY(runTask(m_clash->getExternalProviders()).empty());
        m_core->script("getExternalProviders", kProvidersReply);
        const auto providers = runTask(m_clash->getExternalProviders());
        QCOMPARE(providers.size(), 1u);
        QCOMPARE(providers[0].vehicleType, QStringLiteral("HTTP"));
        m_core->script("getExternalProviders", kBadConnectionsReply); // an object, not a list
        QVERIFY(runTask(m_clash->getExternalProviders()).empty());
        QVERIFY(logs.contains(QStringLiteral("Failed to parse external providers: ")));
        // For a single provider, empty text means there is none, so the optional comes back
        // without a value.
        m_core->script("getExternalProvider", "");
        QVERIFY(!runTask(m_clash->getExternalProvider(QStringLiteral("rules"))));
    }

    void getConfigAlwaysDeletesThePlainCopy()
    {
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
        ProfileStore store(
            {m_dir.filePath(QStringLiteral("profiles")), m_dir.filePath(QStringLiteral("tmp"))});
        m_clash->setProfileStore(&store);
        // One profile for each outcome below: p1 meets an error reply, p2 a silent core and p3 a
        // success.
        for (const char *id : {"p1", "p2", "p3"})
            store.writeEncrypted(QString::fromLatin1(id), "mode: rule\n");
        // Lists the directory anew on each call, so it shows what the operation just before it
        // left behind.
        const auto plainCopies = [&store] {
            return QDir(store.plainCopyDir()).entryList(QDir::Files).size();
        };

        // A profile that was never stored must fail before any request goes out, which the empty
        // list of sent actions proves.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(m_clash->getConfig(QStringLiteral("missing"))));
        QVERIFY(m_core->sent.isEmpty()); // nothing asked of the core

        m_core->script("getConfig", "yaml: bad indentation", -1);
        try {
            runTask(m_clash->getConfig(QStringLiteral("p1")));
            QFAIL("an error reply must fail");
        } catch (const std::runtime_error &error) {
            // The data of an error reply becomes the text of the exception unchanged.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("yaml: bad indentation"));
        }
        QCOMPARE(plainCopies(), 0);

        m_core->replies.erase("getConfig"); // a silent core is an error too
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(m_clash->getConfig(QStringLiteral("p2"))));
        QCOMPARE(plainCopies(), 0);

        m_core->script("getConfig", {{"mode", "global"}});
        QCOMPARE(runTask(m_clash->getConfig(QStringLiteral("p3")))["mode"], Json("global"));
        QCOMPARE(plainCopies(), 0);
        // The request carries the path of the plain copy, not its text, so the copy has to exist
        // until the core has answered.
        const auto path = QString::fromStdString(m_core->sent.back()["data"].get<std::string>());
        QVERIFY(path.startsWith(store.plainCopyDir()));
    }

    void initGeoCopiesOnlyMissingFiles()
    {
        // Neither "geo" nor "nested" exists yet, so initGeo() has to create the whole path.
        const QString home = m_dir.filePath(QStringLiteral("geo/nested"));
        runTask(ClashCore::initGeo(home));
        for (const auto &name : ClashCore::geoFileNames())
            QVERIFY2(!readFile(home + '/' + name).isEmpty(), qPrintable(name));

        // Existing files are never replaced; a missing one is copied again.
        for (const auto &name : ClashCore::geoFileNames()) {
            // All files get a marker and one is then removed, so the second run shows both cases:
            // the marker survives in a kept file, and the removed file has its shipped content
            // again.
            QFile file(home + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("user data");
        }
        QVERIFY(QFile::remove(home + QStringLiteral("/GeoIP.dat")));
        runTask(ClashCore::initGeo(home));
        QCOMPARE(readFile(home + QStringLiteral("/geoip.metadb")), QByteArray("user data"));
        QVERIFY(readFile(home + QStringLiteral("/GeoIP.dat")).startsWith("Tavrix placeholder"));
    }

    void initGeoReportsAFailedCopy()
    {
        LogCapture logs;
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            runTask(ClashCore::initGeo(m_dir.filePath(QStringLiteral("geo-missing")),
                                       m_dir.filePath(QStringLiteral("no-assets")))));
        // The log line names the file whose copy failed.
        QVERIFY(logs.contains(QStringLiteral("[ClashCore] copying geodata failed: geoip.metadb")));
        // A home that cannot be a directory fails as well.
        const QString file = m_dir.filePath(QStringLiteral("plain-file"));
        // Creates an empty regular file; a directory cannot be made beneath it, so the path
        // "plain-file/home" has to fail.
        QFile(file).open(QIODevice::WriteOnly);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(ClashCore::initGeo(file + QStringLiteral("/home"))));
    }

    void initStartsTheLogStreamBeforeInitialising()
    {
        m_core->script("initClash", true);
        // Only "initClash" has a script, so init() returns true although "startLog" is never
        // answered.
        QVERIFY(runTask(m_clash->init(true, 14)));
        QCOMPARE(m_core->sentMethods(), QStringList({"startLog", "initClash"}));
        // The parameters travel as JSON text inside the JSON request, hence the second parse.
        const auto params = Json::parse(m_core->sent[1]["data"].get<std::string>());
        QCOMPARE(params["version"], Json(14));
        QCOMPARE(params["home-dir"], Json(m_dir.filePath(QStringLiteral("home")).toStdString()));
        QVERIFY(runTask(m_clash->init(false, 14)));
        // The first init() left two actions in the record, so index 2 is the first one of the
        // second call.
        QCOMPARE(m_core->sentMethods().at(2), QStringLiteral("stopLog"));
    }

private:
    std::optional<ScopedTimings> m_fast; // a silent core answers within 30 ms
    QTemporaryDir m_dir;
    // Declared before m_clash, which holds a plain pointer to this core, so that m_clash is
    // destroyed first.
    std::unique_ptr<ScriptedCore> m_core;
    std::unique_ptr<ClashCore> m_clash;
};

QTEST_GUILESS_MAIN(TestClashCore)
#include "tst_clash_core.moc"
