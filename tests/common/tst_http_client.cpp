#include "common/async/cancel_token.h"
#include "common/net/http_client.h"
#include "common/net/http_error.h"
#include "loopback_http_server.h"
#include "self_signed_tls_server.h"
#include "support/outside_bodies.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QNetworkProxyFactory>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

using testsupport::EndlessBodyServer;

// Past the test's own wait for a request (runTask's 10 s): a limit the test does not look at
// cannot end a request on a slow machine.
constexpr std::chrono::milliseconds kPastTheTest = 60s;

HttpRequest requestFor(const QString &url, HttpLimits limits = {kPastTheTest, kPastTheTest})
{
    return {.url = QUrl(url), .headers = {}, .limits = limits, .cancel = {}};
}

// Runs a request to its end; gives the error it failed with, if any.
std::optional<HttpError> failureOf(const HttpClient &client, HttpRequest request)
{
    try {
        runTask(client.get(std::move(request)));
    } catch (const HttpError &error) {
        return error;
    }
    return std::nullopt;
}

// Sends every request to one HTTP proxy, the way the process-wide policy does once installed.
class FixedProxyFactory : public QNetworkProxyFactory {
public:
    explicit FixedProxyFactory(quint16 port)
        : m_port(port)
    {
    }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override
    {
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port)};
    }

private:
    quint16 m_port;
};

// Limits in milliseconds; -1 leaves the total or idle limit out.
HttpLimits limitsOf(int headMs, int totalMs, int idleMs)
{
    HttpLimits limits{std::chrono::milliseconds(headMs), std::nullopt, std::nullopt};
    if (totalMs >= 0)
        limits.total = std::chrono::milliseconds(totalMs);
    if (idleMs >= 0)
        limits.idle = std::chrono::milliseconds(idleMs);
    return limits;
}

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    void returnsAnyStatusWithBodyAndSendsHeaders();
    void limitsEndTheRequest_data();
    void limitsEndTheRequest();
    void oversizedBodyIsRefused_data();
    void oversizedBodyIsRefused();
    void lengthlessBodyStopsAtTheLimitWhileStreaming();
    void bodyThatCannotBeUnpackedFails_data();
    void bodyThatCannotBeUnpackedFails();
    void slowBodyUnderIdleOrTotalLimit_data();
    void slowBodyUnderIdleOrTotalLimit();
    void cancelAbortsRunningAndLaterRequests();
    void connectionFailureIsTransport();
    void policyClientFollowsTheProcessProxy();
    void untrustedCertificateIsRefused();
};

void TestHttpClient::returnsAnyStatusWithBodyAndSendsHeaders()
{
    LoopbackHttpServer server;
    server.route("/missing", LoopbackHttpServer::Reply::text(404, "gone"));
    const HttpClient client(HttpClient::ProxyChoice::Direct, "TestAgent/1");
    HttpRequest request = requestFor(server.url(QStringLiteral("/missing")));
    request.headers.append(qMakePair(QByteArray("Accept"), QByteArray("text/plain")));

    const HttpResponse response = runTask(client.get(request));
    QCOMPARE(response.status, 404);
    QCOMPARE(response.body, QByteArray("gone"));
    QCOMPARE(response.header("content-type"), QByteArray("text/plain"));
    QVERIFY_THROWS_EXCEPTION(HttpError, response.ensureSuccess());
    QCOMPARE(server.received().first().header("user-agent"), QByteArray("TestAgent/1"));
    QCOMPARE(server.received().first().header("accept"), QByteArray("text/plain"));
}

void TestHttpClient::limitsEndTheRequest_data()
{
    QTest::addColumn<bool>("stallBody");
    QTest::addColumn<int>("headMs");
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<int>("idleMs");
    // The other limits are past the test's own wait: only the short one can end the request.
    constexpr int kPast = int(kPastTheTest.count());
    QTest::newRow("no head") << false << 150 << kPast << -1;
    QTest::newRow("no head, idle limit") << false << 150 << -1 << kPast;
    QTest::newRow("stalled body") << true << kPast << 150 << -1;
    QTest::newRow("stalled body, idle limit") << true << kPast << -1 << 150;
}

void TestHttpClient::limitsEndTheRequest()
{
    QFETCH(bool, stallBody);
    QFETCH(int, headMs);
    QFETCH(int, totalMs);
    QFETCH(int, idleMs);
    LoopbackHttpServer server;
    server.route("/slow", stallBody ? LoopbackHttpServer::Reply::stalled("part")
                                    : LoopbackHttpServer::Reply::noAnswer());
    const HttpClient client(HttpClient::ProxyChoice::Direct);

    const auto error = failureOf(
        client, requestFor(server.url(QStringLiteral("/slow")), limitsOf(headMs, totalMs, idleMs)));
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::Timeout);
    QVERIFY(error->isTransport());
}

// A body past the limit ends the request with a clear error: announced up front (even when
// the server then stalls), or counted while it arrives without a length.
void TestHttpClient::oversizedBodyIsRefused_data()
{
    QTest::addColumn<qint64>("bodySize");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("stall");
    QTest::addColumn<bool>("refused");
    constexpr qint64 kLimit = 64 * 1024;
    QTest::newRow("announced 1 GiB, stalls") << qint64(100) << (qint64(1) << 30) << true << true;
    QTest::newRow("no length, 2 MB") << 2 * 1024 * 1024LL << qint64(-1) << false << true;
    QTest::newRow("honest length, 2 MB") << 2 * 1024 * 1024LL << 2 * 1024 * 1024LL << false << true;
    QTest::newRow("no length, at the limit") << kLimit << qint64(-1) << false << false;
    QTest::newRow("length at the limit") << kLimit << kLimit << false << false;
}

void TestHttpClient::oversizedBodyIsRefused()
{
    QFETCH(qint64, bodySize);
    QFETCH(qint64, announced);
    QFETCH(bool, stall);
    QFETCH(bool, refused);
    LoopbackHttpServer server;
    LoopbackHttpServer::Reply reply =
        LoopbackHttpServer::Reply::text(200, QByteArray(bodySize, 'x'));
    reply.contentLength = announced;
    reply.stallBody = stall;
    server.route("/big", reply);
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    HttpLimits limits{kPastTheTest, kPastTheTest};
    limits.maxBody = 64 * 1024;

    const auto request = requestFor(server.url(QStringLiteral("/big")), limits);
    if (!refused) {
        QCOMPARE(runTask(client.get(request)).body.size(), bodySize);
        return;
    }
    const auto error = failureOf(client, request);
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
    QVERIFY2(QByteArray(error->what()).contains("larger than 65536 bytes"), error->what());
}

// A body without a length from a server that sends as fast as it can: refused at the limit
// while it streams, having taken in little more than the limit (the network thread reads ahead
// a bounded buffer, the kernel holds some).
void TestHttpClient::lengthlessBodyStopsAtTheLimitWhileStreaming()
{
    constexpr qint64 kLimit = 8 << 20;
    EndlessBodyServer server(qint64(2) << 30);
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    HttpLimits limits{kPastTheTest, kPastTheTest};
    limits.maxBody = kLimit;
    const testsupport::BusyInterfaceThread busy;
    const auto error = failureOf(client, requestFor(server.url(), limits));
    QVERIFY(error);
    QVERIFY2(QByteArray(error->what()).contains("larger than 8388608 bytes"), error->what());
    // Stopped while the body streams, far short of the 2 GiB on offer.
    const qint64 most = testsupport::mostTakenPast(kLimit);
    QVERIFY2(server.sent() < most, qPrintable(QStringLiteral("%1 MiB sent, at most %2 expected")
                                                  .arg(server.sent() >> 20)
                                                  .arg(most >> 20)));
}

// A packed body is unpacked whole, or the reply fails: a stream cut short or corrupt comes
// with status 200 and is never a success with what could be read, and what a bomb unpacks to
// stops at the cap.
void TestHttpClient::bodyThatCannotBeUnpackedFails_data()
{
    testsupport::addPackedBodyRows();
}

void TestHttpClient::bodyThatCannotBeUnpackedFails()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, failure);
    LoopbackHttpServer server;
    LoopbackHttpServer::Reply reply = LoopbackHttpServer::Reply::text(200, body);
    reply.headers.append(qMakePair(QByteArray("Content-Encoding"), encoding));
    server.route("/packed", reply);
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    const HttpRequest request = requestFor(server.url(QStringLiteral("/packed")));
    if (failure.isEmpty()) {
        QCOMPARE(runTask(client.get(request)).body, QByteArray(R"({"data":{"a":1}})"));
        QCOMPARE(server.received().first().header("accept-encoding"), QByteArray("gzip, deflate"));
        return;
    }
    const auto error = failureOf(client, request);
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::BadResponse);
    QVERIFY2(QByteArray(error->what()).contains(failure), error->what());
}

// A body that comes in pieces 100 ms apart for 2 s: an idle limit of 1.5 s, far past each gap,
// lets it complete though the whole body takes longer than that; a total limit of 300 ms ends
// it. The limit a row does not test lies past the test's own wait.
void TestHttpClient::slowBodyUnderIdleOrTotalLimit_data()
{
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<int>("idleMs");
    QTest::addColumn<bool>("completes");
    QTest::newRow("idle limit") << -1 << 1500 << true;
    QTest::newRow("total limit") << 300 << -1 << false;
}

void TestHttpClient::slowBodyUnderIdleOrTotalLimit()
{
    QFETCH(int, totalMs);
    QFETCH(int, idleMs);
    QFETCH(bool, completes);
    const QByteArray body = QByteArray("0123456789").repeated(100);
    LoopbackHttpServer server;
    server.route("/slow", LoopbackHttpServer::Reply::trickled(body, 20, 100ms));
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    const HttpRequest request = requestFor(server.url(QStringLiteral("/slow")),
                                           limitsOf(int(kPastTheTest.count()), totalMs, idleMs));

    QElapsedTimer clock;
    clock.start();
    if (completes) {
        const HttpResponse response = runTask(client.get(request));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.body, body);
        QVERIFY2(clock.elapsed() >= idleMs, qPrintable(QString::number(clock.elapsed())));
    } else {
        const auto error = failureOf(client, request);
        QVERIFY(error);
        QCOMPARE(error->kind(), HttpError::Kind::Timeout);
    }
}

void TestHttpClient::cancelAbortsRunningAndLaterRequests()
{
    LoopbackHttpServer server;
    server.route("/never", LoopbackHttpServer::Reply::noAnswer());
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    auto cancel = std::make_shared<CancelToken>();
    HttpRequest request = requestFor(server.url(QStringLiteral("/never")));
    request.cancel = cancel;

    QTimer::singleShot(50ms, cancel.get(), &CancelToken::cancel);
    auto error = failureOf(client, request);
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::Cancel);

    error = failureOf(client, request);
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::Cancel);
    QCOMPARE(server.hits("/never"), 1);
}

void TestHttpClient::connectionFailureIsTransport()
{
    quint16 closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    const auto error =
        failureOf(client, requestFor(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::Connection);
    QCOMPARE(error->detail(), QStringLiteral("ConnectionRefusedError"));
    QVERIFY(!QString::fromUtf8(error->what()).contains(QString::number(closedPort)));
}

void TestHttpClient::policyClientFollowsTheProcessProxy()
{
    LoopbackHttpServer proxy;
    proxy.fallback(LoopbackHttpServer::Reply::text(200, "proxied"));
    QNetworkProxyFactory::setApplicationProxyFactory(new FixedProxyFactory(proxy.port()));
    const auto restore =
        qScopeGuard([] { QNetworkProxyFactory::setApplicationProxyFactory(nullptr); });

    // A documentation address: only the proxy ever sees it, nothing leaves the machine.
    const QString remote = QStringLiteral("http://192.0.2.1/x");
    const HttpClient policy(HttpClient::ProxyChoice::ProcessPolicy);
    QCOMPARE(runTask(policy.get(requestFor(remote))).body, QByteArray("proxied"));
    QCOMPARE(proxy.received().size(), 1);
    QCOMPARE(proxy.received().first().target, remote.toUtf8());
}

void TestHttpClient::untrustedCertificateIsRefused()
{
    SelfSignedTlsServer server;
    const HttpClient client(HttpClient::ProxyChoice::Direct);
    const auto error =
        failureOf(client, requestFor(QStringLiteral("https://127.0.0.1:%1/").arg(server.port())));
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::BadCertificate);
    QVERIFY(!error->isTransport());
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
