/*
 * Drives a subscription download from URL to stored profile, with loopback servers for the network
 * and a fake in place of the core's check. A request passes through AppRequests, which follows the
 * AppProxyPolicy route and retries once on a transport failure; ProfileOperations then decrypts or
 * converts the body, has it validated and saves it through ProfileStore. The panel import sits on
 * top of that update. The tests share g_mixedPort, the port the installed policy reads, and it is
 * reset before each test.
 */
#include "common/base/brand_secrets.h"
#include "common/net/app_proxy_policy.h"
#include "common/net/app_requests.h"
#include "common/net/content_disposition.h"
#include "common/net/http_error.h"
#include "common/profiles/panel_subscription.h"
#include "common/profiles/profile_operations.h"
#include "common/profiles/profile_store.h"
#include "common/profiles/subscription_crypto.h"
#include "log_capture.h"
#include "loopback_http_server.h"
#include "self_signed_tls_server.h"
#include "short_timings.h"
#include "support/heap_use.h"
#include "support/run_task.h"
#include "support/vmess_list.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <stdexcept>
#include <utility>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

// The core's mixed port as the proxy policy sees it; nothing while the "core" is stopped.
std::optional<int> g_mixedPort;

// Put into query strings as a marker, so that tests can search log lines and error texts for it.
const QByteArray kToken = "tok3n-s3cret";
// One link of 53 bytes. Its host name serves as the sign of a finished conversion: it can be found
// in the stored configuration's plain text.
const QByteArray kShareLinks = "ss://YWVzLTEyOC1nY206c2VjcmV0@hk.example.com:8388#HK\n";

// Accepts every configuration except one holding the marker, as the core would refuse it.
class FakeValidator : public ConfigValidator {
public:
    // An empty string means accepted; anything else is the reason for refusal, which the update
    // passes on as its error text. Only the marker BROKEN triggers a refusal, so other input is
    // not parsed at all.
    QCoro::Task<QString> validate(QByteArray configText) override
    {
        ++calls;
        if (configText.contains("BROKEN"))
            co_return QStringLiteral("yaml: line 1: did not find expected key");
        co_return QString();
    }
    // Counted so that tests can tell whether an update got as far as the check.
    int calls = 0;
};

// The given headers replace the reply's whole list rather than being added to what Reply::text may
// have set.
Reply subscriptionReply(QByteArray body, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    Reply reply = Reply::text(200, std::move(body));
    reply.headers = std::move(headers);
    return reply;
}

// Members are built in this order and destroyed in reverse, so operations comes last: it uses the
// store, the request and the validator. Its lambda captures this, so a Fixture must stay where it
// was built.
struct Fixture {
    QTemporaryDir home;
    QTemporaryDir temp;
    ProfileStore store{{home.filePath(QStringLiteral("profiles")), temp.path()}};
    AppRequests request{NetworkEndpoints::defaults(), shortTimings()};
    FakeValidator validator;
    ProfileOperations operations{store,
                                 [this](QString url, std::shared_ptr<CancelToken> cancel) {
                                     return request.getFileResponseForUrl(std::move(url),
                                                                          std::move(cancel));
                                 },
                                 validator};
};

// An empty url makes a profile with no subscription, which checkAndUpdate skips.
Profile profileFor(const QString &id, const QString &url)
{
    Profile profile;
    profile.id = id;
    profile.url = url;
    return profile;
}

} // namespace

class TestProfileUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The function is installed once but reads g_mixedPort at each call, so a test changes the
        // route by assigning the variable.
        AppProxyPolicy::install([] { return g_mixedPort; });
    }
    // Runs before every test function and data row, so a port set by one test does not send the
    // next one's requests to a proxy that is gone.
    void init() { g_mixedPort.reset(); }

    void dispositionFileName_data()
    {
        QTest::addColumn<std::optional<QString>>("header");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
        // filename* wins even when it comes second, and its value is percent-decoded as UTF-8.
        QTest::newRow("star first")
            << std::optional<QString>(
                   "attachment; filename=\"plain.yaml\"; filename*=UTF-8''%E6%9C%BA%E5%9C%BA.yaml")
            << std::optional<QString>(QString::fromUtf8("机场.yaml"));
        QTest::newRow("plain only") << std::optional<QString>("attachment; filename=My Sub")
                                    << std::optional<QString>("My Sub");
        QTest::newRow("quoted") << std::optional<QString>("attachment; filename=\"a;b.yaml\"")
                                << std::optional<QString>("a;b.yaml");
        // Without the UTF-8'' marker the starred value is ignored and the plain filename is used.
        QTest::newRow("star without marker")
            << std::optional<QString>("attachment; filename*=broken.yaml; filename=ok.yaml")
            << std::optional<QString>("ok.yaml");
        QTest::newRow("no file name")
            << std::optional<QString>("inline") << std::optional<QString>();
    }
    void dispositionFileName()
    {
        QFETCH(std::optional<QString>, header);
        QFETCH(std::optional<QString>, expected);
        QVERIFY(fileNameForDisposition(header) == expected);
    }

    void dispositionRejectsUnterminatedQuote()
    {
        // A quote left open is an error for the caller, unlike a header with no file name, which
        // gives nothing.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 fileNameForDisposition(QStringLiteral("a; filename=\"x")));
    }

    void proxyChoice_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<int>>("port");
        QTest::addColumn<QString>("expected");
        // Without a port there is no proxy to use, so the choice is DIRECT; with port 7888 an
        // outside host gets PROXY localhost:7888.
        QTest::newRow("stopped") << "https://panel.example/api" << std::optional<int>() << "DIRECT";
        QTest::newRow("running") << "https://panel.example/api" << std::optional<int>(7888)
                                 << "PROXY localhost:7888";
        // Loopback hosts go direct even while the core runs, whether written as an address or a
        // name.
        QTest::newRow("ipv4 loopback")
            << "http://127.0.0.1:9090/" << std::optional<int>(7888) << "DIRECT";
        QTest::newRow("name loopback")
            << "http://localhost:9090/" << std::optional<int>(7888) << "DIRECT";
        QTest::newRow("ipv6 loopback")
            << "http://[::1]:9090/" << std::optional<int>(7888) << "DIRECT";
    }
    void proxyChoice()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<int>, port);
        QFETCH(QString, expected);
        QCOMPARE(AppProxyPolicy::choiceFor(QUrl(url), port), expected);
        // The same query now goes through Qt's application-wide factory, which checks that the
        // installed policy agrees with choiceFor.
        g_mixedPort = port;
        const QList<QNetworkProxy> proxies =
            QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(url)));
        QCOMPARE(proxies.size(), 1);
        QCOMPARE(proxies.first().type(), expected == QLatin1String("DIRECT")
                                             ? QNetworkProxy::NoProxy
                                             : QNetworkProxy::HttpProxy);
    }

    void downloadSendsUserAgentAndReturnsHeaders()
    {
        LoopbackHttpServer server;
        server.route("/sub", subscriptionReply("body", {{"subscription-userinfo", "upload=1"}}));
        AppRequests request(NetworkEndpoints::defaults(), shortTimings());
        const HttpResponse response = runTask(request.getFileResponseForUrl(server.url("/sub")));
        QCOMPARE(response.body, QByteArray("body"));
        QCOMPARE(response.header("subscription-userinfo"), QByteArray("upload=1"));
        QCOMPARE(server.received().first().header("user-agent"),
                 BrandSecrets::subscribeUserAgent().toUtf8());
    }

    // A status error is reported at once; the proxy is never asked.
    void downloadStatusErrorIsNotRetried()
    {
        LoopbackHttpServer server;
        LoopbackHttpServer proxy;
        proxy.fallback(Reply::text(200, "proxied"));
        g_mixedPort = proxy.port();
        LogCapture log;
        AppRequests request(NetworkEndpoints::defaults(), shortTimings());
        try {
            // No route is set for this path, so the server answers 404; the URL carries the marker
            // to check that the error text leaves it out.
            runTask(request.getFileResponseForUrl(server.url("/missing?token=" + kToken)));
            QFAIL("a 404 must fail the download");
        } catch (const HttpError &error) {
            QCOMPARE(error.kind(), HttpError::Kind::BadResponse);
            QVERIFY(!QString::fromUtf8(error.what()).contains(QString::fromLatin1(kToken)));
        }
        QCOMPARE(proxy.received().size(), 0);
        // A retry writes a line with this tag, so its absence shows that none was attempted.
        QVERIFY(log.lines().filter(QStringLiteral("[Subscribe]")).isEmpty());
    }

    // The subscription host does not resolve directly (only the proxy knows it), so the
    // direct attempt fails in transport and the one retry goes through the core's port.
    void downloadRetriesThroughProxyOnTransportFailure()
    {
        LoopbackHttpServer proxy;
        proxy.fallback(subscriptionReply("via proxy", {{"subscription-userinfo", "total=9"}}));
        g_mixedPort = proxy.port();
        LogCapture log;
        AppRequests request(NetworkEndpoints::defaults(), shortTimings());
        const QString url = "http://subscription.example/sub?token=" + QString::fromLatin1(kToken);
        const HttpResponse response = runTask(request.getFileResponseForUrl(url));
        QCOMPARE(response.body, QByteArray("via proxy"));
        QCOMPARE(proxy.received().size(), 1);
        // A client talking to a proxy sends the absolute URL as the request target, so this shows
        // the request was addressed to a proxy and not to an origin server.
        QVERIFY(proxy.received().first().target.startsWith("http://subscription.example/sub"));
        const QStringList retries = log.lines().filter(QStringLiteral("[Subscribe]"));
        QCOMPARE(retries.size(), 1);
        QVERIFY(retries.first().endsWith(QLatin1String("retrying via proxy")));
        // Every captured line is searched, since the token could turn up in another message than
        // the retry's.
        for (const QString &line : log.lines())
            QVERIFY(!line.contains(QString::fromLatin1(kToken)));
    }

    // A refused certificate is reported at once, with no proxy attempt.
    void downloadBadCertificateIsNotRetried()
    {
        SelfSignedTlsServer tls;
        LoopbackHttpServer proxy;
        g_mixedPort = proxy.port();
        AppRequests request(NetworkEndpoints::defaults(), shortTimings());
        try {
            runTask(request.getFileResponseForUrl(
                QStringLiteral("https://127.0.0.1:%1/sub").arg(tls.port())));
            QFAIL("a self-signed certificate must fail the download");
        } catch (const HttpError &error) {
            QCOMPARE(error.kind(), HttpError::Kind::BadCertificate);
        }
        QCOMPARE(proxy.received().size(), 0);
    }

    void policyClientLogsRejectedCertificate()
    {
        SelfSignedTlsServer tls;
        LogCapture log;
        // Used directly, without AppRequests, so the log line must come from the client and no
        // retry can add a second one.
        const HttpClient client(HttpClient::ProxyChoice::ProcessPolicy);
        const QString url = QStringLiteral("https://127.0.0.1:%1/x?token=").arg(tls.port()) +
                            QString::fromLatin1(kToken);
        QVERIFY_THROWS_EXCEPTION(HttpError,
                                 runTask(client.get({.url = QUrl(url),
                                                     .headers = {},
                                                     .limits = shortTimings().subscription,
                                                     .cancel = {}})));
        const QStringList lines = log.lines().filter(QStringLiteral("TavrixHttpOverrides"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(
            lines.first().startsWith(
                QStringLiteral("TavrixHttpOverrides: rejecting bad cert for 127.0.0.1:%1 (issuer=")
                    .arg(tls.port())),
            qPrintable(lines.first()));
        QVERIFY(!lines.first().contains(QString::fromLatin1(kToken)));
    }

    // A download fails on a silence, not on its length: a body that keeps coming for longer
    // than twice the idle limit completes; one that stops fails in transport, so it is tried
    // once more (through the proxy policy, direct for a loopback address) and fails again.
    // One that keeps dripping ends at the overall limit, which the retry shares: it is not
    // tried again once that is spent, and the user is told which limit it was.
    void downloadFailsOnSilenceNotOnLength_data()
    {
        QTest::addColumn<bool>("keepsComing");
        QTest::addColumn<int>("overallMs"); // 0: none
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("failure"); // the start of the error, empty for success
        // The trickled body comes in 12 pieces 50 ms apart, about 550 ms in all but with each gap
        // well under the idle limit. An overall limit of 300 ms therefore runs out midway and
        // leaves no time for a retry, hence one hit, while 5000 ms is not reached.
        QTest::newRow("keeps coming") << true << 0 << 1 << QString();
        QTest::newRow("keeps coming within the overall limit") << true << 5000 << 1 << QString();
        // The silence is met twice, once in the first attempt and once in the retry, hence two
        // hits.
        QTest::newRow("stalls") << false << 0 << 2 << QStringLiteral("no data came for 250 ms");
        // The 300 ms limit is expected to be reported as 1 s: the text gives whole seconds,
        // rounded up.
        QTest::newRow("drips past the overall limit")
            << true << 300 << 1 << QStringLiteral("the subscription download took longer than 1 s");
    }
    void downloadFailsOnSilenceNotOnLength()
    {
        QFETCH(bool, keepsComing);
        QFETCH(int, overallMs);
        QFETCH(int, hits);
        QFETCH(QString, failure);
        const QByteArray body = kShareLinks.repeated(40);
        LoopbackHttpServer server;
        server.route("/sub", keepsComing ? Reply::trickled(body, 12, 50ms)
                                         : Reply::stalled(body.left(100)));
        NetworkTimings timings = shortTimings();
        // The 250 ms is the idle limit that the stall message quotes; the total starts out unset
        // and is filled in only for rows with a limit.
        timings.subscription = {1000ms, std::nullopt, 250ms};
        if (overallMs > 0)
            timings.subscription.total = std::chrono::milliseconds(overallMs);
        AppRequests request(NetworkEndpoints::defaults(), timings);
        QElapsedTimer clock;
        clock.start();
        if (failure.isEmpty()) {
            const HttpResponse response =
                runTask(request.getFileResponseForUrl(server.url("/sub")));
            QCOMPARE(response.body, body);
            // Half a second is twice the idle limit, so a client that measured the whole transfer
            // against it would have failed before this.
            QVERIFY2(clock.elapsed() >= 500, qPrintable(QString::number(clock.elapsed())));
        } else {
            try {
                runTask(request.getFileResponseForUrl(server.url("/sub")));
                QFAIL("the download must fail");
            } catch (const HttpError &error) {
                // Silence and the overall limit share one kind; only the text tells them apart.
                QCOMPARE(error.kind(), HttpError::Kind::Timeout);
                QVERIFY2(QString::fromUtf8(error.what()).startsWith(failure), error.what());
            }
        }
        QCOMPARE(server.hits("/sub"), hits);
    }

    // The direct attempt fails because the host does not resolve and the retry because nothing
    // answers at the port; the failed retry must still come out as HttpError.
    void downloadRetryFailureReachesCaller()
    {
        g_mixedPort = 1; // nothing listens there
        AppRequests request(NetworkEndpoints::defaults(), shortTimings());
        QVERIFY_THROWS_EXCEPTION(
            HttpError, runTask(request.getFileResponseForUrl("http://subscription.example/x")));
    }

    // The label is chosen in order: the user's own, then the file name the server gave, then the
    // id.
    void updateStoresConvertedProfile_data()
    {
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<QByteArray>("disposition");
        QTest::addColumn<QString>("expectedLabel");
        QTest::newRow("file name") << std::optional<QString>()
                                   << QByteArray("attachment; filename=Sub.yaml") << "Sub.yaml";
        QTest::newRow("own label kept") << std::optional<QString>("Mine")
                                        << QByteArray("attachment; filename=Sub.yaml") << "Mine";
        QTest::newRow("id") << std::optional<QString>() << QByteArray() << "p1";
    }
    void updateStoresConvertedProfile()
    {
        QFETCH(std::optional<QString>, label);
        QFETCH(QByteArray, disposition);
        QFETCH(QString, expectedLabel);
        LoopbackHttpServer server;
        QList<QPair<QByteArray, QByteArray>> headers{
            {"subscription-userinfo", "upload=1; download=2; total=3; expire=4;"}};
        // Left out for the empty row, so that the header is missing rather than empty.
        if (!disposition.isEmpty())
            headers.append({"content-disposition", disposition});
        server.route("/sub", subscriptionReply(kShareLinks.toBase64(), headers));
        Fixture f;
        Profile profile = profileFor(QStringLiteral("p1"), server.url("/sub"));
        profile.label = label;
        profile.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK"));
        const Profile updated = runTask(f.operations.update(profile));
        QVERIFY(updated.label == std::optional<QString>(expectedLabel));
        // The four numbers land in the order upload, download, total, expire, and the semicolon
        // after the last one does no harm.
        QVERIFY(updated.subscriptionInfo == std::optional<SubscriptionInfo>({1, 2, 3, 4}));
        QVERIFY(updated.lastUpdateDate.has_value());
        QCOMPARE(updated.url, profile.url);
        QVERIFY(updated.selectedMap == profile.selectedMap);
        const QByteArray stored = f.store.readPlain(QStringLiteral("p1"));
        QVERIFY(stored.contains("hk.example.com"));
        // The store returns the plain configuration while the raw file must not show the host, so
        // the text was encrypted on its way to disk.
        QFile file(f.store.profilePath(QStringLiteral("p1")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("hk.example.com"));
    }

    void updateDecryptsEncryptedSubscription()
    {
        LoopbackHttpServer server;
        // The body is an encrypted document whose plaintext is a share-link list, so it must be
        // decrypted before it is converted.
        server.route("/sub",
                     subscriptionReply(SubscriptionCrypto::encryptBytes(kShareLinks).toLatin1()));
        Fixture f;
        runTask(f.operations.update(profileFor(QStringLiteral("enc"), server.url("/sub"))));
        QVERIFY(f.store.readPlain(QStringLiteral("enc")).contains("hk.example.com"));
    }

    // A subscription the core refuses fails with the core's text and keeps the stored profile.
    void brokenSubscriptionLeavesStoredProfile()
    {
        LoopbackHttpServer server;
        server.route("/sub", subscriptionReply("BROKEN: [\n"));
        Fixture f;
        f.store.writeEncrypted(QStringLiteral("p1"), "proxies: []\n");
        LogCapture log;
        try {
            runTask(f.operations.update(profileFor(QStringLiteral("p1"), server.url("/sub"))));
            QFAIL("a refused configuration must fail the update");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("yaml: line 1: did not find expected key"));
        }
        QCOMPARE(f.store.readPlain(QStringLiteral("p1")), QByteArray("proxies: []\n"));
        QVERIFY(log.contains(QStringLiteral("[Profile] saveFile() validateConfig failed: yaml: "
                                            "line 1: did not find expected key")));
    }

    // Megabytes of links downloaded, converted, checked and stored: the update as a whole,
    // what was downloaded counted, holds less than three times the download.
    void largeUpdateHoldsUnderThreeTimesItsDownload()
    {
#if defined(TAVRIX_HEAP_USE)
        Fixture f;
        // About 4 MiB (4 << 20 = 4194304 bytes) of links, made before counting starts.
        QByteArray body = vmessListOf(4 << 20);
        const qsizetype size = body.size();
        // The download hands its body over: this test keeps no copy of it.
        ProfileOperations operations(
            f.store,
            [&body](QString, std::shared_ptr<CancelToken>) -> QCoro::Task<HttpResponse> {
                HttpResponse response;
                response.status = 200;
                // The exchange empties the outer variable, so the download is usable once and the
                // body lives on only in the response; a copy here would count against the limit.
                response.body = std::exchange(body, QByteArray());
                co_return response;
            },
            f.validator);
        Profile updated;
        const heapuse::HeapUse use = heapuse::heapUseOf([&] {
            updated = runTask(operations.update(profileFor(QStringLiteral("big"), {})),
                              std::chrono::seconds(120));
        });
        QVERIFY(updated.lastUpdateDate.has_value());
        QCOMPARE(f.validator.calls, 1);
        QVERIFY(f.store.readPlain(QStringLiteral("big")).contains("n4.example.com"));
        qInfo("heap at its peak %lld bytes for a download of %lld", size + use.peak,
              static_cast<long long>(size));
        // The body was allocated before the count began, so its size is added to the peak. For
        // 4194304 bytes the bound is 12582912, which leaves the update less than twice the
        // download on top of it.
        QVERIFY2(
            size + use.peak < 3 * size,
            qPrintable(
                QStringLiteral("peak %1 with the download of %2").arg(size + use.peak).arg(size)));
#else
        QSKIP("heap use is counted in the sanitised build only");
#endif
    }

    void downloadFailureWritesNothing()
    {
        LoopbackHttpServer server;
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(
            HttpError,
            runTask(f.operations.update(profileFor(QStringLiteral("p1"), server.url("/gone")))));
        // Nothing was stored and the check was not reached, so the failure came before both.
        QVERIFY(!f.operations.check(profileFor(QStringLiteral("p1"), {})));
        QCOMPARE(f.validator.calls, 0);
    }

    void checkAndUpdateKeepsUpdatedRecord()
    {
        LoopbackHttpServer server;
        server.route("/sub",
                     subscriptionReply(kShareLinks, {{"subscription-userinfo", "total=7"}}));
        Fixture f;
        const Profile profile = profileFor(QStringLiteral("p1"), server.url("/sub"));
        // A value means that an update ran; nothing means there was no need or no way.
        const std::optional<Profile> updated = runTask(f.operations.checkAndUpdate(profile));
        QVERIFY(updated.has_value());
        QCOMPARE(updated->subscriptionInfo->total, qint64(7));
        QVERIFY(updated->label == std::optional<QString>(QStringLiteral("p1")));
        // The record from before the update is enough to find the file, which goes by the id.
        QVERIFY(f.operations.check(profile));
        // With the file in place nothing is downloaded again.
        QVERIFY(!runTask(f.operations.checkAndUpdate(profile)).has_value());
        QCOMPARE(server.hits("/sub"), 1);
    }

    void checkAndUpdateWithoutUrlDoesNothing()
    {
        Fixture f;
        // The missing URL ends the call before any download, though no file exists for p1 either.
        QVERIFY(!runTask(f.operations.checkAndUpdate(profileFor(QStringLiteral("p1"), {})))
                     .has_value());
        QCOMPARE(f.validator.calls, 0);
    }

    void lastModifiedNeverCreatesFile()
    {
        Fixture f;
        const Profile profile = profileFor(QStringLiteral("p1"), {});
        // Asking for the time or the path must not create the file, or check would later take an
        // empty file for a stored profile.
        QVERIFY(!f.operations.profileLastModified(profile).has_value());
        QVERIFY(!f.operations.check(profile));
        QVERIFY(!QFile::exists(f.operations.filePath(profile)));
        f.store.writeEncrypted(QStringLiteral("p1"), "a: 1\n");
        const std::optional<qint64> modified = f.operations.profileLastModified(profile);
        QVERIFY(modified.has_value());
        // The value is in microseconds: dividing by 1000 gives milliseconds to set against the
        // clock, with a minute of tolerance.
        QVERIFY(qAbs(*modified / 1000 - QDateTime::currentMSecsSinceEpoch()) < 60'000);
    }

    void panelImport()
    {
        LoopbackHttpServer server;
        server.route("/panel", subscriptionReply(kShareLinks));
        Fixture f;
        std::vector<Profile> profiles;
        std::optional<QString> panelUrl = server.url("/panel");
        int applied = 0;
        // The import reaches the app only through these functions, so variables here stand in for
        // the panel, the profile list and the apply step. They are captured by reference, so
        // changing panelUrl or profiles later is seen by the next import.
        PanelSubscriptionImport import({
            .subscribeUrl = [&]() -> QCoro::Task<std::optional<QString>> {
                std::optional<QString> current = panelUrl;
                co_return current;
            },
            .updateProfile =
                [&](Profile p, std::shared_ptr<CancelToken> cancel) {
                    return f.operations.update(std::move(p), std::move(cancel));
                },
            .profiles = [&] { return profiles; },
            .addProfileAndApply = [&](Profile p) -> QCoro::Task<> {
                ++applied;
                // Replaces the list with the one profile, so front() below is the result of the
                // latest import.
                profiles.assign(1, p);
                co_return;
            },
        });

        QVERIFY(runTask(import.importSubscriptionFromPanel()));
        QCOMPARE(applied, 1);
        QCOMPARE(profiles.front().id, kPanelSubscriptionProfileId);
        // 86'400'000'000 microseconds are 86400 seconds, one day.
        QCOMPARE(profiles.front().autoUpdateDuration, std::chrono::microseconds(86'400'000'000));
        QVERIFY(f.store.readPlain(kPanelSubscriptionProfileId).contains("hk.example.com"));

        // A second import keeps the user's label and selections and refreshes the URL.
        profiles.front().label = QStringLiteral("Renamed");
        profiles.front().selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK"));
        server.route("/panel2", subscriptionReply(kShareLinks));
        panelUrl = server.url("/panel2");
        // The existing list entry supplies the label and selections, while the URL comes from the
        // panel.
        QVERIFY(runTask(import.importSubscriptionFromPanel()));
        QVERIFY(profiles.front().label == std::optional<QString>(QStringLiteral("Renamed")));
        QCOMPARE(profiles.front().selectedMap.size(), std::size_t(1));
        QCOMPARE(profiles.front().url, panelUrl.value());

        // No subscription link: nothing changes and the import gives false.
        panelUrl.reset();
        // The lower call throws when there is no link; the import reports the same case as false.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(import.fetchPanelSubscriptionProfile(std::nullopt)));
        QVERIFY(!runTask(import.importSubscriptionFromPanel()));
        // Still 2 from the two good imports, so the failed one applied nothing.
        QCOMPARE(applied, 2);
    }

    void panelProfileIdentity()
    {
        // The id has to match exactly; ending in it is not enough.
        QVERIFY(isPanelSubscriptionProfile(profileFor(QStringLiteral("panel_subscription"), {})));
        QVERIFY(
            !isPanelSubscriptionProfile(profileFor(QStringLiteral("x_panel_subscription"), {})));
    }
};

QTEST_GUILESS_MAIN(TestProfileUpdate)
#include "tst_profile_update.moc"
