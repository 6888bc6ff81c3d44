// Subscription servers that stall, break off or send a very large body: an update either
// stores the whole subscription or fails and leaves the stored profile as it was.
#include "common/net/app_proxy_policy.h"
#include "common/net/app_requests.h"
#include "common/net/http_error.h"
#include "common/profiles/profile_operations.h"
#include "common/profiles/profile_store.h"
#include "loopback_http_server.h"
#include "short_timings.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <QTest>

#include <exception>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

const QByteArray kStored = "proxies: []\n";

class AcceptingValidator : public ConfigValidator {
public:
    QCoro::Task<QString> validate(QByteArray) override { co_return QString(); }
};

// A broken download gives up after half a second of silence.
NetworkTimings brokenDownloadTimings()
{
    NetworkTimings timings = shortTimings();
    timings.subscription.idle = 500ms;
    return timings;
}

// A large download has the application's own limits: on a slow, busy machine the 50 MB from
// the server in the same process can pause for longer than a test's short limits allow.
NetworkTimings largeDownloadTimings()
{
    NetworkTimings timings = shortTimings();
    timings.subscription = NetworkTimings().subscription;
    return timings;
}

struct Fixture {
    explicit Fixture(const NetworkTimings &timings = brokenDownloadTimings())
        : request(NetworkEndpoints::defaults(), timings)
    {
    }

    QTemporaryDir home;
    QTemporaryDir temp;
    ProfileStore store{{home.filePath(QStringLiteral("profiles")), temp.path()}};
    AppRequests request;
    AcceptingValidator validator;
    ProfileOperations operations{store,
                                 [this](QString url, std::shared_ptr<CancelToken> cancel) {
                                     return request.getFileResponseForUrl(std::move(url),
                                                                          std::move(cancel));
                                 },
                                 validator};
};

Profile profileFor(const QString &url)
{
    Profile profile;
    profile.id = QStringLiteral("p1");
    profile.url = url;
    return profile;
}

// A YAML configuration of about `size` bytes, padded with a comment.
QByteArray largeConfiguration(qsizetype size)
{
    QByteArray text = "proxies: []\n# ";
    text.append(size - text.size() - 1, 'x');
    text.append('\n');
    return text;
}

} // namespace

Q_DECLARE_METATYPE(LoopbackHttpServer::Reply)

class TestFaultServers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AppProxyPolicy::install([] { return std::optional<int>(); });
    }

    void brokenDownloadKeepsTheStoredProfile_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("stalls after the head") << Reply::stalled({});
        QTest::newRow("stalls mid-body") << Reply::stalled(largeConfiguration(4096).left(2000));
        Reply truncated = Reply::text(200, largeConfiguration(4096).left(2000));
        truncated.contentLength = 4096;
        QTest::newRow("closes mid-body") << truncated;
        Reply larger = Reply::text(200, largeConfiguration(4096));
        larger.contentLength = qint64(NetworkTimings().subscription.maxBody) + 1;
        QTest::newRow("announces more than the limit") << larger;
    }
    void brokenDownloadKeepsTheStoredProfile()
    {
        QFETCH(Reply, reply);
        LoopbackHttpServer server;
        server.route("/sub", reply);
        Fixture f;
        f.store.writeEncrypted(QStringLiteral("p1"), kStored);
        try {
            runTask(f.operations.update(profileFor(server.url("/sub"))), 20s);
            QFAIL("a broken download must fail the update");
        } catch (const HttpError &) {
        }
        QCOMPARE(f.store.readPlain(QStringLiteral("p1")), kStored);
    }

    // A large subscription within the limit arrives whole.
    void largeSubscriptionIsStoredWhole()
    {
        const QByteArray body = largeConfiguration(50 << 20);
        LoopbackHttpServer server;
        server.route("/sub", Reply::text(200, body));
        Fixture f(largeDownloadTimings());
        f.store.writeEncrypted(QStringLiteral("p1"), kStored);
        runTask(f.operations.update(profileFor(server.url("/sub"))), 120s);
        const QByteArray stored = f.store.readPlain(QStringLiteral("p1"));
        QCOMPARE(stored.size(), body.size());
        QVERIFY(stored == body);
    }
};

QTEST_GUILESS_MAIN(TestFaultServers)
#include "tst_fault_servers.moc"
