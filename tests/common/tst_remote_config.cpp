/*
 * Exercises the loading of remote configuration against HTTP servers on the loopback interface,
 * together with the address probing and host parsing that feed it. A load test publishes an asset
 * configuration, runs the load to its end, then reads the outcome from the shared RemoteConfig
 * instance and from captured log lines. The asset has to be in place before the load starts,
 * because it supplies the source list as well as the fallback values. Both instances outlive a
 * single test, so they are cleared before each one.
 */
#include "common/config/api_url_selector.h"
#include "common/config/app_config.h"
#include "common/config/remote_config.h"
#include "log_capture.h"
#include "loopback_http_server.h"
#include "short_timings.h"
#include "support/run_task.h"

#include <QtTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Reply = LoopbackHttpServer::Reply;

namespace {

// The fixed website address works as a marker: a test that reads it back from RemoteConfig knows
// that the value came from the asset and not from the remote document.
void setAsset(QStringList apiBaseUrls, QStringList remoteConfigUrls)
{
    AppConfig asset;
    asset.apiBaseUrls = std::move(apiBaseUrls);
    asset.remoteConfigUrls = std::move(remoteConfigUrls);
    asset.websiteUrl = QStringLiteral("https://asset.example");
    AppConfig::setInstance(asset);
}

// An address on 127.0.0.1 where nothing listens: probes of it fail at once, locally.
QString closedLoopbackUrl()
{
    // The address is built while the server still holds its port; the server is then destroyed on
    // return, which leaves that port without a listener.
    LoopbackHttpServer gone;
    return gone.url(QStringLiteral("/api"));
}

QByteArray bodyOf(const Json &document)
{
    return QByteArray::fromStdString(document.dump());
}

} // namespace

class TestRemoteConfig : public QObject {
    Q_OBJECT
private slots:
    void init();
    void buildHealthUri_data();
    void buildHealthUri();
    void selectorTakesTheFirstHealthyAddress();
    void parseHostsMapping();
    void loadsTheDocumentAndProbesItsAddresses();
    void documentWithoutAddressesProbesTheAssetList();
    void fallsBack_data();
    void fallsBack();
    void deadlineBoundsAStalledLoad();
};

// Qt Test calls this slot by its name before every test function and every data row, so a result
// stored by an earlier load cannot satisfy a later check.
void TestRemoteConfig::init()
{
    AppConfig::setInstance(std::nullopt);
    RemoteConfig::setInstance(std::nullopt);
}

void TestRemoteConfig::buildHealthUri_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("probe");
    QTest::newRow("plain") << "https://a.example/api/v1"
                           << "https://a.example/api/v1/guest/comm/config";
    // All trailing slashes have to go before the probe path is appended: "v1//" becomes
    // "v1/guest/comm/config", with a single slash at the join.
    QTest::newRow("double slash") << "https://a.example/api/v1//"
                                  << "https://a.example/api/v1/guest/comm/config";
}

void TestRemoteConfig::buildHealthUri()
{
    QFETCH(QString, base);
    QFETCH(QString, probe);
    QCOMPARE(ApiUrlSelector::buildHealthUri(base), probe);
}

void TestRemoteConfig::selectorTakesTheFirstHealthyAddress()
{
    LoopbackHttpServer broken, slow, fast;
    broken.route("/api/guest/comm/config", Reply::text(500, {}));
    // The delay makes this server healthy but late. It must stay below the probe limit in
    // shortTimings(), or the later checks that expect slowUrl would fail.
    slow.route("/api/guest/comm/config", Reply::text(200, "{}", 300ms));
    fast.route("/api/guest/comm/config", Reply::text(200, "{}"));
    const ApiUrlSelector selector(shortTimings());
    LogCapture logs;
    // The trailing slash is deliberate: the probe must still reach "/api/guest/comm/config", while
    // the selected address is returned exactly as it was passed in, slash included.
    const QString brokenUrl = broken.url(QStringLiteral("/api/"));
    const QString slowUrl = slow.url(QStringLiteral("/api"));
    const QString fastUrl = fast.url(QStringLiteral("/api/"));

    // The fast server is listed last, so the result depends on which healthy answer arrives first
    // and not on list order. The 500 may arrive even earlier and must not win.
    QCOMPARE(runTask(selector.selectAvailableUrl({brokenUrl, slowUrl, fastUrl})), fastUrl);
    QVERIFY(logs.contains(QStringLiteral("ApiUrlSelector: selected ") + fastUrl));
    QCOMPARE(fast.received().first().header("accept"), QByteArray("application/json"));

    // With the fast server gone, the quick failure must not end the selection: the healthy answer
    // is still to come after 300 ms.
    QCOMPARE(runTask(selector.selectAvailableUrl({brokenUrl, slowUrl})), slowUrl);
    QCOMPARE(runTask(selector.selectAvailableUrl({slowUrl})), slowUrl);
    QCOMPARE(runTask(selector.selectAvailableUrl({brokenUrl})), std::nullopt);
    QCOMPARE(runTask(selector.selectAvailableUrl({})), std::nullopt);
    // An entry that is no URL counts as one more failed probe, so the selection still finishes
    // with nullopt.
    QCOMPARE(runTask(selector.selectAvailableUrl({brokenUrl, QStringLiteral("not a url")})),
             std::nullopt);
    QVERIFY(logs.contains(QStringLiteral("ApiUrlSelector: all URLs failed health check")));
}

void TestRemoteConfig::parseHostsMapping()
{
    const Json value = Json::parse(R"({
        "a.example": " 10.0.0.1 ", "  ": "10.0.0.2", "b.example": ["", " 10.0.0.3 ", 4],
        "c.example": 5, "d.example": [""], "e.example": "  ", " f.example ": "10.0.0.6"})");
    // Both sides are ordered_json, whose objects compare in sequence, so the surviving keys must
    // also keep their input order.
    const Json expected = Json::parse(
        R"({"a.example": "10.0.0.1", "b.example": ["10.0.0.3"], "f.example": "10.0.0.6"})");
    QCOMPARE(RemoteConfig::parseHostsMapping(value), expected);
    // A value that is not an object yields an empty object, not an error.
    QCOMPARE(RemoteConfig::parseHostsMapping(Json::array({1})), Json::object());
}

void TestRemoteConfig::loadsTheDocumentAndProbesItsAddresses()
{
    LoopbackHttpServer panel, source;
    panel.route("/guest/comm/config", Reply::text(200, "{}"));
    // Each field mixes usable and unusable input. Of the three apiBaseUrls entries only the padded
    // panel address survives, hence "testing 1 URLs" below; of the two host entries "bad" is
    // dropped for its number, hence "hostsMapping=1 entries".
    const Json document = {{"apiBaseUrls", {5, "  ", " " + panel.url().toStdString() + " "}},
                           {"websiteUrl", "  https://remote.example  "},
                           {"ticketsEnabled", false},
                           {"hostsMapping", {{"h.example", "10.0.0.1"}, {"bad", 1}}},
                           {"unknown", "ignored"}};
    source.route("/config", Reply::text(200, bodyOf(document).toBase64()));
    // The asset address is a dead one, so a result equal to panel.url() can only have come from
    // the document.
    setAsset({closedLoopbackUrl()}, {source.url(QStringLiteral("/config"))});
    LogCapture logs;

    runTask(RemoteConfig::load(NetworkEndpoints{}, shortTimings()));
    const RemoteConfig config = RemoteConfig::instance();
    QCOMPARE(config.apiBaseUrl, panel.url());
    QCOMPARE(config.websiteUrl, QStringLiteral("https://remote.example"));
    QCOMPARE(config.ticketsEnabled, false);
    QCOMPARE(config.hostsMapping, Json::parse(R"({"h.example": "10.0.0.1"})"));
    QVERIFY(logs.contains(QStringLiteral("RemoteConfig: testing 1 URLs...")));
    QVERIFY(logs.contains(QStringLiteral("RemoteConfig: selected URL: ") + panel.url()));
    QVERIFY(logs.contains(QStringLiteral("RemoteConfig: loaded — apiBaseUrl=") + panel.url() +
                          QStringLiteral(" ticketsEnabled=false hostsMapping=1 entries")));
}

void TestRemoteConfig::documentWithoutAddressesProbesTheAssetList()
{
    LoopbackHttpServer assetPanel, source;
    assetPanel.route("/guest/comm/config", Reply::text(503, {}));
    // This body is plain JSON, not Base64. A null flag counts as absent, which leaves
    // ticketsEnabled at its default of true.
    source.route("/config", Reply::text(200, bodyOf({{"ticketsEnabled", nullptr}})));
    setAsset({assetPanel.url()}, {source.url(QStringLiteral("/config"))});
    LogCapture logs;

    runTask(RemoteConfig::load(NetworkEndpoints{}, shortTimings()));
    const RemoteConfig config = RemoteConfig::instance();
    // The load itself succeeded, so a failed probe leaves the address empty. This differs from the
    // fallback path, which takes the first asset address without a healthy answer.
    QCOMPARE(config.apiBaseUrl, QString());
    QCOMPARE(config.websiteUrl, QStringLiteral("https://asset.example"));
    QCOMPARE(config.ticketsEnabled, true);
    QVERIFY(logs.contains(QStringLiteral("RemoteConfig: testing local URLs...")));
    QCOMPARE(assetPanel.hits("/guest/comm/config"), 1);
}

void TestRemoteConfig::fallsBack_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("withSources");
    QTest::addColumn<QString>("logLine");
    // Whether the asset addresses were probed (for a document without addresses) before the
    // load failed; the fallback's address itself is always taken unprobed.
    QTest::addColumn<int>("probes");
    QTest::newRow("no sources") << QByteArray() << false
                                << "RemoteConfig: no remoteConfigUrls set, using local defaults"
                                << 0;
    QTest::newRow("all sources failed")
        << QByteArray("not a document") << true
        << "RemoteConfig: all sources failed, using local defaults" << 0;
    // The explicit length is needed because the first byte is zero, where a length-less
    // constructor would stop and give an empty body. Adjust the 20 whenever the literal changes.
    QTest::newRow("binary garbage")
        << QByteArray("\x00\xff\xfe{\"apiBaseUrls\":\x80]", 20) << true
        << "RemoteConfig: all sources failed, using local defaults" << 0;
    // Decoding and parsing both succeed here; the source fails because the top level is a list and
    // not an object.
    QTest::newRow("Base64 of a list")
        << QByteArray("[1,2]").toBase64() << true
        << "RemoteConfig: all sources failed, using local defaults" << 0;
    QTest::newRow("nested past the depth limit")
        << QByteArray(100000, '[') << true
        << "RemoteConfig: all sources failed, using local defaults" << 0;
    // The document is accepted as an object and its wrong field type is reported only after both
    // asset addresses were requested, hence 2 probes. Text is an error here, whereas null is
    // treated as absent.
    QTest::newRow("ticketsEnabled text")
        << bodyOf({{"ticketsEnabled", "yes"}}) << true
        << "RemoteConfig: fetch failed (\"ticketsEnabled\" must be a bool, not string), using "
           "local defaults"
        << 2;
    QTest::newRow("websiteUrl number")
        << bodyOf({{"websiteUrl", 1}}) << true
        << "RemoteConfig: fetch failed (\"websiteUrl\" must be a text, not number), using local "
           "defaults"
        << 2;
}

void TestRemoteConfig::fallsBack()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, withSources);
    QFETCH(QString, logLine);
    QFETCH(int, probes);
    LoopbackHttpServer source, assetPanel;
    source.route("/config", Reply::text(200, body));
    // Two addresses are needed to show that the fallback picks the first. They share one server,
    // so its request count covers the probes of both.
    setAsset({assetPanel.url(QStringLiteral("/first")), assetPanel.url(QStringLiteral("/second"))},
             withSources ? QStringList{source.url(QStringLiteral("/config"))} : QStringList{});
    LogCapture logs;

    runTask(RemoteConfig::load(NetworkEndpoints{}, shortTimings()));
    const RemoteConfig config = RemoteConfig::instance();
    QCOMPARE(config.apiBaseUrl, assetPanel.url(QStringLiteral("/first")));
    QCOMPARE(config.websiteUrl, QStringLiteral("https://asset.example"));
    QCOMPARE(config.ticketsEnabled, true);
    QCOMPARE(config.hostsMapping, Json::object());
    QVERIFY2(logs.contains(logLine), qPrintable(logs.lines().join(u'\n')));
    QCOMPARE(assetPanel.received().size(), probes);
}

void TestRemoteConfig::deadlineBoundsAStalledLoad()
{
    LoopbackHttpServer source;
    source.route("/config", Reply::noAnswer());
    const QString assetApi = closedLoopbackUrl();
    setAsset({assetApi}, {source.url(QStringLiteral("/config"))});
    NetworkTimings timings = shortTimings();
    // The expected log line spells out this value as "300 ms", so the two must change together.
    timings.remoteConfigDeadline = 300ms;
    // Only the deadline can end the load before the test's own wait runs out.
    timings.remoteFetch = {60s, 60s};
    LogCapture logs;

    runTask(RemoteConfig::load(NetworkEndpoints{}, timings));
    QCOMPARE(RemoteConfig::instance().apiBaseUrl, assetApi);
    QVERIFY(logs.contains(QStringLiteral(
        "RemoteConfig: fetch failed (no result within 300 ms), using local defaults")));
}

// The guiless main creates a QCoreApplication, which gives the network code an event loop without
// needing a display. The moc include after it is required because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_GUILESS_MAIN(TestRemoteConfig)
#include "tst_remote_config.moc"
