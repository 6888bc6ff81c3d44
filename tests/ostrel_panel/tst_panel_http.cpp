// The panel's HTTP layer: request hook, error hook (refused token, direct retry, address
// resolver), time limits and the rule that changes are never sent twice.
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/http/panel_http_client.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "panel_test_support.h"
#include "support/outside_bodies.h"
#include "support/thread_cpu_time.h"

#include <QNetworkProxy>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Asks the PanelHttp singleton for the client on each call instead of keeping one, so a client
// that was replaced since the last request is not used again by these tests.
QCoro::Task<PanelResponse> send(PanelRequest request)
{
    auto client = co_await PanelHttp::instance().client();
    co_return co_await client->fetch(std::move(request));
}

QCoro::Task<PanelResponse> get(QString path)
{
    co_return co_await send(PanelRequest::get(path));
}

// Sends and hands back the failure, which the test expects.
PanelHttpException failureOf(QCoro::Task<PanelResponse> task)
{
    try {
        // A successful task simply returns here and falls through to the throw at the end.
        // Failures of another type are not caught, so they reach the test as themselves.
        runTask(std::move(task));
    } catch (const PanelHttpException &failure) {
        // Returned by value, because the caught exception object does not outlive this handler.
        return failure;
    }
    // A std::runtime_error is not a PanelHttpException, so a request that unexpectedly succeeds
    // cannot be mistaken for the failure the test wanted.
    throw std::runtime_error("the request did not fail");
}

// Makes the main client go through a proxy that is not there, so its requests fail
// before they leave, while the direct client reaches the server.
void useDeadProxy()
{
    // The port is picked once, outside the lambda, so that the lookups under this policy all name
    // the same closed port.
    const quint16 port = closedPort();
    PanelNetworkPolicy policy;
    // The port is captured by value: the policy is handed to the singleton and is still consulted
    // after this function has returned.
    policy.proxyFor = [port](const QUrl &) {
        return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port);
    };
    PanelHttp::instance().setNetworkPolicy(policy);
}

// An address on a closed loopback port. Plain http is acceptable for loopback, so a request to it
// gets past the address check and fails as a connection error, which is what the retry and
// resolver tests need.
QString deadAddress()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
}

} // namespace

// Qt Test runs the private slots as test functions and feeds a slot from the one of the same name
// ending in _data. The functions share the PanelHttp and PanelStorage singletons, so each builds a
// PanelTestEnvironment before it touches them. Because Q_OBJECT stands in a .cpp file, the
// generated .moc has to be included at the end.
class TestPanelHttp : public QObject {
    Q_OBJECT

private slots:
    void requestHookSendsStoredTokenRaw();
    void emptyTokenSendsNoHeader();
    void addressStoredAfterBuildIsUsed();
    void placeholderAddressWithoutStoredOne();
    void repliesAreDecodedAndStatusFailuresCarryThem();
    void bodyWithoutLengthStopsAtTheCapWhileStreaming();
    void bodyThatCannotBeUnpackedFails_data();
    void bodyThatCannotBeUnpackedFails();
    void largeRepliesAreDecoded();
    void refusedTokenLogsOut_data();
    void refusedTokenLogsOut();
    void directRetryCuresProxyFailure();
    void directRetryAtMostOnceAlsoAfterNewAddress();
    void resolverRunsOnceForSimultaneousFailures();
    void resolverSpacing();
    void resolverWithStoredAddressResends();
    void resolverAddressMustBeProtected();
    void resolverFailureIsSwallowed();
    void plainAddressesGetNothing();
    void tokenNeverFollowsARedirectElsewhere();
    void changeIsNeverSentTwice();
    void changeThatNeverLeftIsRetried();
    void receiveTimeoutIsReported();
    void unauthorizedCallbackClearsOnlyItsOwn();
};

void TestPanelHttp::requestHookSendsStoredTokenRaw()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    server.reply({{"data", true}});
    env.storeBaseUrl(server.baseUrl());
    // The token is put straight into the secret store under its key, not through PanelStorage, so
    // the test covers the hook's own reading of the store.
    env.secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("abc.def"));

    const PanelResponse response = runTask(get(QStringLiteral("/user/info")));
    QCOMPARE(response.status, 200);
    QCOMPARE(server.requests.size(), 1);
    // The comparison is exact, so a scheme word such as "Bearer" in front of the token would fail
    // it.
    QCOMPARE(server.requests[0].header("Authorization"), QByteArray("abc.def"));
    QCOMPARE(server.requests[0].path, QStringLiteral("/user/info"));
}

void TestPanelHttp::emptyTokenSendsNoHeader()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    server.reply({{"data", true}});
    env.storeBaseUrl(server.baseUrl());
    // The key exists here but its text has no characters, which is a different case from a token
    // that was never stored.
    env.secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QString());

    runTask(get(QStringLiteral("/guest/comm/config")));
    QCOMPARE(server.requests.size(), 1);
    // The header must be missing altogether; one sent with an empty value would fail this check.
    QVERIFY(!server.requests[0].hasHeader("Authorization"));
}

void TestPanelHttp::addressStoredAfterBuildIsUsed()
{
    PanelTestEnvironment env;
    ScriptedHttpServer first;
    ScriptedHttpServer second;
    first.reply({{"data", 1}});
    second.reply({{"data", 2}});
    env.storeBaseUrl(first.baseUrl());
    // The client is built while the first address is stored and is kept across the change below.
    // The request can reach the second server only if the address is read for each request, not
    // fixed when the client is built.
    auto client = runTask(PanelHttp::instance().client());

    // The stored address ends in a slash and the request path begins with one. The test looks at
    // which server got the request, not at how the two were joined.
    runTask(PanelStorage::instance().setBaseUrl(second.baseUrl() + QStringLiteral("/")));
    const PanelResponse response = runTask(client->fetch(PanelRequest::get(QStringLiteral("/x"))));
    QCOMPARE(response.body["data"].get<int>(), 2);
    QCOMPARE(first.requests.size(), 0);
    QCOMPARE(second.requests.size(), 1);
}

void TestPanelHttp::placeholderAddressWithoutStoredOne()
{
    PanelTestEnvironment env;
    auto client = runTask(PanelHttp::instance().client());
    QCOMPARE(client->options().baseUrl, QString::fromUtf8(PanelHttp::kPlaceholderBaseUrl));
    // The top-level domain .invalid is reserved and resolves to no real host, so a request sent
    // before an address is stored cannot end up at somebody's server.
    QVERIFY(QUrl(client->options().baseUrl).host().endsWith(QStringLiteral(".invalid")));
    // The same client is handed out until it is reset.
    QCOMPARE(runTask(PanelHttp::instance().client()), client);
    PanelHttp::instance().resetClient();
    // After the reset a different client must be handed out, while the calls before it returned
    // the same one.
    QVERIFY(runTask(PanelHttp::instance().client()) != client);
}

void TestPanelHttp::repliesAreDecodedAndStatusFailuresCarryThem()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    // One server plays all the cases and picks the reply by path; a path it does not know gets a
    // 404 with a JSON body, which the "/missing" request relies on.
    server.setHandler([](const RecordedRequest &request) {
        if (request.path == QStringLiteral("/json"))
            return ScriptedReply::json({{"data", {1, 2}}});
        if (request.path == QStringLiteral("/text"))
            return ScriptedReply::text("plain words");
        if (request.path == QStringLiteral("/broken") || request.path == QStringLiteral("/deep")) {
            // The deep body is 9,000 opening and 9,000 closing brackets: well-formed JSON, but
            // nested far enough to exhaust the stack of a reader that recurses without a limit.
            ScriptedReply broken =
                ScriptedReply::text(request.path == QStringLiteral("/deep")
                                        ? QByteArray(9000, '[') + QByteArray(9000, ']')
                                        : QByteArray("{oops"));
            // The content type makes the client parse the body. Left as text, the malformed body
            // would come back as a plain string, as "/text" does.
            broken.contentType = "application/json";
            return broken;
        }
        if (request.path.startsWith(QStringLiteral("/huge"))) {
            // One byte past the cap is the smallest body that must be refused. It consists of
            // blanks, so its size is the only thing the expected message can be about.
            ScriptedReply huge =
                ScriptedReply::text(QByteArray(PanelHttpClient::kMaxReplyBytes + 1, ' '));
            // With a length the client can see the excess in the header; without one it has to
            // count the bytes as they arrive. Both ways must end in the same failure.
            huge.sendLength = request.path == QStringLiteral("/huge-with-length");
            return huge;
        }
        return ScriptedReply::json({{"message", "没有找到"}}, 404);
    });
    env.storeBaseUrl(server.baseUrl());

    QVERIFY(runTask(get(QStringLiteral("/json"))).body == Json({{"data", {1, 2}}}));
    QVERIFY(runTask(get(QStringLiteral("/text"))).body == Json("plain words"));

    // A 404 is reported as a failure, but the decoded body travels with it, so a caller can still
    // show the panel's own message.
    const PanelHttpException missing = failureOf(get(QStringLiteral("/missing")));
    QCOMPARE(missing.kind(), PanelHttpFailureKind::badResponse);
    QVERIFY(missing.response());
    QCOMPARE(missing.response()->status, 404);
    QCOMPARE(missing.response()->body["message"].get<std::string>(), std::string("没有找到"));
    // The server did answer, so this must not count as a connection error, the kind of failure
    // that the direct retry and the address resolver deal with.
    QVERIFY(!PanelHttp::isConnectionError(missing));

    // Malformed, nested 9,000 levels deep, or past the size limit with or without a length.
    for (const char *path : {"/broken", "/deep", "/huge", "/huge-with-length"}) {
        const PanelHttpException broken = failureOf(get(QString::fromLatin1(path)));
        // These replies all arrive with a good status but have no usable body, so the kind is
        // neither badResponse nor a connection error.
        QCOMPARE(broken.kind(), PanelHttpFailureKind::unknown);
        QVERIFY(!PanelHttp::isConnectionError(broken));
        // The size message is asked for only on the two huge paths; the malformed and the deep
        // body are checked by kind alone.
        if (QByteArray(path).startsWith("/huge"))
            QVERIFY2(QByteArray(broken.what()).contains("larger than"), broken.what());
    }
}

// A body without a length from a server that sends as fast as it can: refused at the cap while
// it streams, having taken in little more than the cap (the network thread reads ahead a
// bounded buffer, the kernel holds some), far short of what is on offer.
void TestPanelHttp::bodyWithoutLengthStopsAtTheCapWhileStreaming()
{
    PanelTestEnvironment env;
    // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. The offer is 2
    // GiB, so a client that read to the end would be far over the limit checked below.
    testsupport::EndlessBodyServer server(qint64(2) << 30);
    env.storeBaseUrl(server.url().section(u'/', 0, 2));
    // Given a name to keep it alive until the function ends; an unnamed temporary would be
    // destroyed before the request starts.
    const testsupport::BusyInterfaceThread busy;
    const PanelHttpException failure = failureOf(get(QStringLiteral("/endless")));
    QVERIFY2(QByteArray(failure.what()).contains("larger than"), failure.what());
    // The limit is derived from the client's own cap, so changing kMaxReplyBytes moves the
    // expectation along with it.
    const qint64 most = testsupport::mostTakenPast(PanelHttpClient::kMaxReplyBytes);
    // Measured at the sender, since the client's error alone would not show how much was read
    // before it gave up. The shift by 20 turns bytes into MiB for the message.
    QVERIFY2(server.sent() < most, qPrintable(QStringLiteral("%1 MiB sent, at most %2 expected")
                                                  .arg(server.sent() >> 20)
                                                  .arg(most >> 20)));
}

// A packed reply is unpacked whole, or fails: a stream cut short or corrupt comes with status
// 200 and is never an answer, and what a bomb unpacks to stops at the cap.
void TestPanelHttp::bodyThatCannotBeUnpackedFails_data()
{
    // The rows come from a shared helper. Its columns must be the QByteArray columns encoding,
    // body and failure, because the test fetches them by these names and this type.
    testsupport::addPackedBodyRows();
}

void TestPanelHttp::bodyThatCannotBeUnpackedFails()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, failure);
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    // The row's body and encoding are captured by value, so the handler does not depend on the
    // fetched locals.
    server.setHandler([body, encoding](const RecordedRequest &) {
        ScriptedReply reply = ScriptedReply::text(body);
        reply.contentType = "application/json";
        reply.headers.append(qMakePair(QByteArray("Content-Encoding"), encoding));
        return reply;
    });
    env.storeBaseUrl(server.baseUrl());
    // An empty failure text marks a row that must succeed. Such rows must all unpack to
    // {"data":{"a":1}}, since that one value is compared for each of them.
    if (failure.isEmpty()) {
        QVERIFY(runTask(get(QStringLiteral("/packed"))).body == Json({{"data", {{"a", 1}}}}));
        return;
    }
    const PanelHttpException error = failureOf(get(QStringLiteral("/packed")));
    QCOMPARE(error.kind(), PanelHttpFailureKind::unknown);
    // No response is attached although the server sent one with status 200, so a caller cannot
    // take the status for an answer.
    QVERIFY(!error.response());
    // A damaged body is not a connection failure: the server was reached and did reply.
    QVERIFY(!PanelHttp::isConnectionError(error));
    QVERIFY2(QByteArray(error.what()).contains(failure), error.what());
}

// A large reply (here 300 KB) is read off the interface thread: whole, cut short (16,000 keys
// held the window about 15 s here, and 100,000 for minutes, when each key was looked for
// among the ones before it) or with a number past a double's range, which is malformed JSON
// like any other.
void TestPanelHttp::largeRepliesAreDecoded()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    // The prefix is left open and ends in a comma after the loop, so each path can finish it in
    // its own way.
    QByteArray keys = "{\"data\":{";
    // Starting at 100000 keeps the keys equally long, from key-100000 to key-115999, so sorted
    // order and sending order agree. Key key-100007 gets the value 7 here and is sent again at the
    // end of the two finished bodies.
    for (int i = 0; i < 16000; ++i)
        keys += "\"key-" + QByteArray::number(100000 + i) + "\":" + QByteArray::number(i) + ",";
    server.setHandler([keys](const RecordedRequest &request) {
        // A path other than the two below, here "/cut", gets the bare prefix, which breaks off
        // after a comma.
        QByteArray body = keys;
        if (request.path == QStringLiteral("/whole"))
            body += "\"key-100007\":\"last\"}}";
        else if (request.path == QStringLiteral("/overflow"))
            body += "\"key-100007\":1e400}}";
        ScriptedReply reply = ScriptedReply::text(body);
        reply.contentType = "application/json";
        return reply;
    });
    env.storeBaseUrl(server.baseUrl());

    // What reading the whole body into a sorted tree costs this thread; each request below
    // costs it less.
    const QByteArray wholeBody = keys + "\"key-100007\":\"last\"}}";
    // The limit is measured on the spot instead of being a fixed time, so the test holds on slow
    // and fast machines alike.
    const auto parseStart = threadCpuTime();
    // There are 16,000 distinct keys plus one repeat, so the size stays 16,000. The check also
    // makes sure that the measured parse really read the body.
    QCOMPARE(nlohmann::json::parse(wholeBody.constData())["data"].size(), std::size_t(16000));
    const auto readingCost = threadCpuTime() - parseStart;
    // Returns the complaint as text instead of checking here: QVERIFY2 leaves only the function it
    // stands in, so inside this lambda it could not end the test.
    const auto costOnThisThread = [readingCost](std::chrono::microseconds cost) {
        return cost < readingCost
                   ? QString()
                   : QStringLiteral("%1 µs on the interface thread, reading takes %2 µs")
                         .arg(cost.count())
                         .arg(readingCost.count());
    };

    // This is the CPU time of the current thread, so waiting for the network or for another thread
    // does not count, whereas decoding on this thread would.
    auto before = threadCpuTime();
    const PanelResponse whole = runTask(get(QStringLiteral("/whole")));
    QString tooCostly = costOnThisThread(threadCpuTime() - before);
    QVERIFY2(tooCostly.isEmpty(), qPrintable(tooCostly));
    const Json &data = whole.body["data"];
    // The repeated key must replace its earlier value and not add a 16,001st entry.
    QCOMPARE(data.size(), std::size_t(16000));
    // The reply's keys keep the order in which they were sent, so the first one sent is still the
    // first.
    QCOMPARE(data.begin().key(), std::string("key-100000"));
    // For a repeated key the last value wins: the text "last" replaces the number 7.
    QCOMPARE(data["key-100007"].get<std::string>(), std::string("last"));
    // A body that breaks off and one with 1e400, where a double ends near 1.8e308, must both be
    // reported as invalid JSON, and again without the parsing cost landing on this thread.
    for (const char *path : {"/cut", "/overflow"}) {
        before = threadCpuTime();
        const PanelHttpException broken = failureOf(get(QString::fromLatin1(path)));
        tooCostly = costOnThisThread(threadCpuTime() - before);
        QVERIFY2(tooCostly.isEmpty(), qPrintable(QStringLiteral("%1: ").arg(path) + tooCostly));
        QCOMPARE(broken.kind(), PanelHttpFailureKind::unknown);
        QVERIFY2(QByteArray(broken.what()).contains("not valid JSON"), broken.what());
    }
}

void TestPanelHttp::refusedTokenLogsOut_data()
{
    // A 401 counts as a refusal with or without a stored token. For 403 there is a row with a
    // token only.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withToken");
    QTest::newRow("401 with token") << 401 << true;
    QTest::newRow("401 without token") << 401 << false;
    QTest::newRow("403 with token") << 403 << true;
}

void TestPanelHttp::refusedTokenLogsOut()
{
    QFETCH(int, status);
    QFETCH(bool, withToken);
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    server.reply({{"message", "未登录或登陆已过期"}}, status);
    env.storeBaseUrl(server.baseUrl());
    if (withToken)
        env.secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("t0k"));
    // An older version's token left in the preferences goes too.
    env.preferences->put(QString::fromUtf8(PanelStorage::kTokenKey), "legacy");
    // Counts resolver calls to show that a refused token does not set off a search for another
    // address.
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        co_return std::nullopt;
    });
    int logouts = 0;
    PanelHttp::instance().setUnauthorizedCallback([&] { ++logouts; });
    auto client = runTask(PanelHttp::instance().client());

    // Starts at -1 so that a catch block that did not run shows up as a difference from the
    // expected 0.
    int logoutsWhenFailed = -1;
    // The lambda is a coroutine that uses its captures through the closure object. The temporary
    // closure lives until the end of this full expression, and failureOf runs the task to its end
    // within it, so the references stay valid.
    const PanelHttpException failure = failureOf([&]() -> QCoro::Task<PanelResponse> {
        try {
            co_return co_await client->fetch(PanelRequest::get(QStringLiteral("/user/info")));
        } catch (...) {
            // Takes the count at the moment the caller sees the failure, then rethrows so that
            // failureOf still receives it.
            logoutsWhenFailed = logouts;
            throw;
        }
    }());
    QCOMPARE(failure.response()->status, status);
    // The forced logout runs after the caller got the failure, never inside the hook.
    QCOMPARE(logoutsWhenFailed, 0);
    // The logout is queued, not called directly, so the event loop has to turn before its effects
    // can be checked.
    spinEvents();
    QCOMPARE(logouts, 1);
    // The server saw a single request, so the refusal was not followed by a direct retry either.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(resolverCalls, 0);
    // The logout empties the secret store; in the row without a token it was empty from the start.
    QVERIFY(env.secure->secrets().empty());
    QVERIFY(!env.preferences->values().contains(QString::fromUtf8(PanelStorage::kTokenKey)));
    // The logout also replaces the client, so a later caller does not get the one that was in use
    // before.
    QVERIFY(runTask(PanelHttp::instance().client()) != client);
}

void TestPanelHttp::directRetryCuresProxyFailure()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    server.reply({{"data", "ok"}});
    env.storeBaseUrl(server.baseUrl());
    env.secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("tok"));
    // From here the main client fails at the proxy, so the one request the server records must
    // have come from the direct client.
    useDeadProxy();

    const PanelResponse response = runTask(get(QStringLiteral("/user/info")));
    QCOMPARE(response.body["data"].get<std::string>(), std::string("ok"));
    QCOMPARE(server.requests.size(), 1);
    // The retry carries the same headers.
    QCOMPARE(server.requests[0].header("Authorization"), QByteArray("tok"));
}

void TestPanelHttp::directRetryAtMostOnceAlsoAfterNewAddress()
{
    PanelTestEnvironment env;
    ScriptedHttpServer fresh; // reachable directly, never through the dead proxy
    fresh.reply({{"data", "fresh"}});
    // The stored address is dead as well, so the first direct retry fails too and the resolver
    // gets its turn.
    env.storeBaseUrl(deadAddress());
    useDeadProxy();
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        co_return fresh.baseUrl();
    });

    // The path is: the main client fails at the proxy, the direct retry fails at the dead address,
    // the resolver supplies the fresh address, and the resend fails at the proxy again. With the
    // one direct retry already used, that last failure goes to the caller.
    const PanelHttpException failure = failureOf(get(QStringLiteral("/user/info")));
    QVERIFY(PanelHttp::isConnectionError(failure));
    QCOMPARE(resolverCalls, 1);
    // The resend went through the proxy again; a second direct retry would have reached
    // the fresh server.
    QCOMPARE(fresh.requests.size(), 0);
    // The new address is stored although the resend failed, so the next request starts from it.
    QCOMPARE(runTask(PanelStorage::instance().getBaseUrl()), std::optional(fresh.baseUrl()));
    QVERIFY(!PanelHttp::instance().isResolvingBaseUrl());
}

void TestPanelHttp::resolverRunsOnceForSimultaneousFailures()
{
    PanelTestEnvironment env;
    env.storeBaseUrl(deadAddress());
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        // Keeps the first resolver call open long enough for the second request to fail during it.
        // If it returned at once, the two failures might not overlap.
        co_await QCoro::sleepFor(100ms);
        co_return std::nullopt;
    });

    int failures = 0;
    // The outer and inner lambdas are coroutines with reference captures, so both are kept in
    // named variables that live until their tasks are finished.
    auto both = [&]() -> QCoro::Task<bool> {
        auto one = [&]() -> QCoro::Task<> {
            try {
                co_await get(QStringLiteral("/a"));
            } catch (const PanelHttpException &) {
                ++failures;
            }
        };
        // A QCoro task starts running when it is called, so both requests are under way before the
        // first co_await. Writing co_await one() twice would run them one after the other.
        auto first = one();
        auto second = one();
        co_await first;
        co_await second;
        co_return true;
    };
    runTask(both());
    QCOMPARE(failures, 2);
    QCOMPARE(resolverCalls, 1);
}

void TestPanelHttp::resolverSpacing()
{
    PanelTestEnvironment env;
    env.storeBaseUrl(deadAddress());
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        // Unlike the throwing resolver in resolverFailureIsSwallowed, this one finishes normally
        // without a usable address, and that call does count for the spacing.
        co_return QString();
    });

    // The first failure may call the resolver at once.
    failureOf(get(QStringLiteral("/a")));
    QCOMPARE(resolverCalls, 1);
    // At 59 seconds the resolver must stay quiet; at 59 + 2 = 61 seconds it may run again. The
    // failure in between must not restart the wait, or the third request would find only 2 seconds
    // gone.
    env.advanceClock(59s);
    failureOf(get(QStringLiteral("/a")));
    QCOMPARE(resolverCalls, 1);
    env.advanceClock(2s);
    failureOf(get(QStringLiteral("/a")));
    QCOMPARE(resolverCalls, 2);
}

void TestPanelHttp::resolverWithStoredAddressResends()
{
    PanelTestEnvironment env;
    // The direct retry gets no answer; the resend after the new address does.
    ScriptedHttpServer server;
    // The request being answered is already in the list when the handler runs, so a size of 1
    // means the first to arrive. That one is held open, and later ones get the answer.
    server.setHandler([&server](const RecordedRequest &) {
        return server.requests.size() == 1 ? ScriptedReply::hold()
                                           : ScriptedReply::json({{"data", "again"}});
    });
    PanelHttpTimings timings = PanelHttp::instance().timings();
    // Shortens only the receive limit on a copy of the current timings, so that the held request
    // gives up after 300 ms.
    timings.timeouts.receive = 300ms;
    PanelHttp::instance().setTimings(timings);
    env.storeBaseUrl(server.baseUrl());
    int proxyQueries = 0;
    const quint16 deadPort = closedPort();
    PanelNetworkPolicy policy;
    // The first lookup sends the main client to the closed port, where the request fails before
    // leaving. The direct retry then reaches the server and times out, and the resend, which gets
    // no proxy, is answered.
    policy.proxyFor = [&](const QUrl &) {
        // The proxy is gone for the first request only.
        return ++proxyQueries == 1
                   ? QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), deadPort)
                   : QNetworkProxy(QNetworkProxy::NoProxy);
    };
    PanelHttp::instance().setNetworkPolicy(policy);
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        // The resolver returns the address that is already stored. That is still reason enough to
        // send the request again.
        co_return server.baseUrl();
    });
    auto client = runTask(PanelHttp::instance().client());

    const PanelResponse response =
        runTask(client->fetch(PanelRequest::get(QStringLiteral("/user/info"))));
    QCOMPARE(response.body["data"].get<std::string>(), std::string("again"));
    QCOMPARE(resolverCalls, 1);
    // The two requests are the held direct retry and the answered resend; the first attempt did
    // not get as far as the server.
    QCOMPARE(server.requests.size(), 2);
    // Taking over the resolver's address also replaces the shared client, although the held one
    // could still finish its request.
    QVERIFY(runTask(PanelHttp::instance().client()) != client);
}

void TestPanelHttp::resolverAddressMustBeProtected()
{
    PanelTestEnvironment env;
    const QString stored = deadAddress();
    env.storeBaseUrl(stored);
    PanelHttp::instance().setBaseUrlResolver([]() -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("http://panel.example.com/api/v1");
    });
    failureOf(get(QStringLiteral("/a")));
    // The offered address is plain http on a host that is not local, so it is dropped and the
    // stored one stays.
    QCOMPARE(runTask(PanelStorage::instance().getBaseUrl()), std::optional(stored));

    QVERIFY(PanelHttp::isAcceptableBaseUrl(QStringLiteral("https://panel.example.com/api/v1")));
    // Plain http is accepted when the host is the machine itself, written as an IPv4 address, as
    // localhost or as an IPv6 address.
    QVERIFY(PanelHttp::isAcceptableBaseUrl(QStringLiteral("http://127.0.0.1:18480")));
    QVERIFY(PanelHttp::isAcceptableBaseUrl(QStringLiteral("http://localhost:8080/")));
    QVERIFY(PanelHttp::isAcceptableBaseUrl(QStringLiteral("http://[::1]:8080")));
    QVERIFY(!PanelHttp::isAcceptableBaseUrl(QStringLiteral("http://panel.example.com")));
    // Being local is not enough: a scheme other than http and https is refused even for loopback.
    QVERIFY(!PanelHttp::isAcceptableBaseUrl(QStringLiteral("ftp://127.0.0.1")));
    QVERIFY(!PanelHttp::isAcceptableBaseUrl(QStringLiteral("not an address")));
}

// A stored plain-http address elsewhere gets no request at all (no token, no password):
// here a loopback proxy stands for the network between.
void TestPanelHttp::plainAddressesGetNothing()
{
    PanelTestEnvironment env;
    ScriptedHttpServer proxy;
    proxy.reply({{"data", true}});
    PanelNetworkPolicy policy;
    // The proxy is alive in this test, so any request that got past the address check would show
    // up in its list.
    policy.proxyFor = [port = proxy.port()](const QUrl &) {
        return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port);
    };
    PanelHttp::instance().setNetworkPolicy(policy);
    env.secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("abc.def"));
    // The second address is in a private range, yet it counts as elsewhere: for this rule local
    // means the same machine, not the same network.
    for (const char *address : {"http://panel.example.com/api/v1", "http://10.0.0.1:8080"}) {
        env.storeBaseUrl(QString::fromLatin1(address));
        const PanelHttpException failure = failureOf(get(QStringLiteral("/user/info")));
        QCOMPARE(failure.kind(), PanelHttpFailureKind::unknown);
        QVERIFY2(QByteArray(failure.what()).contains("neither https nor local"), failure.what());
    }
    QVERIFY(proxy.requests.isEmpty());
    // Refusing the address must not log the user out; the stored token is still there.
    QCOMPARE(runTask(PanelStorage::instance().getToken()),
             std::optional(QStringLiteral("abc.def")));
}

// A redirect to another origin (here another port) is not followed with the token.
void TestPanelHttp::tokenNeverFollowsARedirectElsewhere()
{
    PanelTestEnvironment env;
    ScriptedHttpServer elsewhere;
    elsewhere.reply({{"data", "stolen"}});
    ScriptedHttpServer panel;
    panel.setHandler([&](const RecordedRequest &request) {
        if (request.path == QStringLiteral("/same"))
            return ScriptedReply::json({{"data", "same"}});
        // Both redirects use status 302 and differ only in their target, so the different outcomes
        // below come from the origin alone.
        ScriptedReply moved = ScriptedReply::json({}, 302);
        moved.headers.append(
            {"Location", request.path == QStringLiteral("/to-same")
                             ? (panel.baseUrl() + QStringLiteral("/same")).toUtf8()
                             : (elsewhere.baseUrl() + QStringLiteral("/steal")).toUtf8()});
        return moved;
    });
    env.storeBaseUrl(panel.baseUrl());
    env.secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("abc.def"));

    // The redirect itself must end in a failure, not in an answer without the token; the other
    // server must not be contacted at all.
    failureOf(get(QStringLiteral("/to-elsewhere")));
    QVERIFY(elsewhere.requests.isEmpty());
    // A redirect within the panel's own origin is still followed, so the rule does not simply
    // switch redirects off.
    const PanelResponse same = runTask(get(QStringLiteral("/to-same")));
    QCOMPARE(same.body["data"].get<std::string>(), std::string("same"));
}

void TestPanelHttp::resolverFailureIsSwallowed()
{
    PanelTestEnvironment env;
    env.storeBaseUrl(deadAddress());
    const auto resolvedBefore = PanelHttp::instance().lastBaseUrlResolveAt();
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        // The co_return after the throw is unreachable but makes the lambda a coroutine. Without
        // it the exception would leave the call itself and not come out of the awaited task.
        throw std::runtime_error("remote configuration unreachable");
        co_return std::nullopt;
    });
    const PanelHttpException failure = failureOf(get(QStringLiteral("/a")));
    // The caller gets the original connection error, not the resolver's own exception.
    QCOMPARE(failure.kind(), PanelHttpFailureKind::connectionError);
    QVERIFY(!PanelHttp::instance().isResolvingBaseUrl());
    // A failed resolver call does not count for the spacing.
    QVERIFY(PanelHttp::instance().lastBaseUrlResolveAt() == resolvedBefore);
    // The clock was not advanced, so a second resolver call right away shows that the failed one
    // started no waiting time.
    failureOf(get(QStringLiteral("/a")));
    QCOMPARE(resolverCalls, 2);
}

void TestPanelHttp::changeIsNeverSentTwice()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    // The connection is dropped after the request was read, so the client cannot tell whether the
    // change was carried out.
    server.setHandler([](const RecordedRequest &) { return ScriptedReply::drop(); });
    env.storeBaseUrl(server.baseUrl());
    int resolverCalls = 0;
    PanelHttp::instance().setBaseUrlResolver([&]() -> QCoro::Task<std::optional<QString>> {
        ++resolverCalls;
        co_return std::nullopt;
    });

    const PanelHttpException failure =
        failureOf(send(PanelRequest::post(QStringLiteral("/user/order/save"), {{"plan_id", 1}})));
    QVERIFY(PanelHttp::isConnectionError(failure));
    // The failure is a connection error that may have reached the server. That second part is what
    // rules out both the direct retry and the resolver for a change.
    QVERIFY(failure.mayHaveReachedServer());
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(resolverCalls, 0);
}

void TestPanelHttp::changeThatNeverLeftIsRetried()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    server.reply({{"data", "trade-1"}});
    env.storeBaseUrl(server.baseUrl());
    // The request fails at the proxy, before it leaves for the panel, so sending it directly
    // cannot carry the change out twice.
    useDeadProxy();

    const PanelResponse response =
        runTask(send(PanelRequest::post(QStringLiteral("/user/order/save"), {{"plan_id", 1}})));
    QCOMPARE(response.body["data"].get<std::string>(), std::string("trade-1"));
    QCOMPARE(server.requests.size(), 1);
    // The retry must carry the full body and its content type, not just the address and the
    // method.
    QVERIFY(server.requests[0].json() == Json({{"plan_id", 1}}));
    QCOMPARE(server.requests[0].header("Content-Type"), QByteArray("application/json"));
}

void TestPanelHttp::receiveTimeoutIsReported()
{
    PanelTestEnvironment env;
    ScriptedHttpServer server;
    server.setHandler([](const RecordedRequest &) { return ScriptedReply::hold(); });
    PanelHttpTimings timings = PanelHttp::instance().timings();
    // The server accepts the request and stays silent, so the test takes about as long as this
    // limit.
    timings.timeouts.receive = 200ms;
    PanelHttp::instance().setTimings(timings);
    env.storeBaseUrl(server.baseUrl());

    const PanelHttpException failure = failureOf(
        send(PanelRequest::post(QStringLiteral("/user/order/checkout"), {{"trade_no", "1"}})));
    // A GET that runs into this limit may be sent again, as resolverWithStoredAddressResends
    // shows; this POST may not.
    QCOMPARE(failure.kind(), PanelHttpFailureKind::receiveTimeout);
    QVERIFY(PanelHttp::isConnectionError(failure));
    // A checkout that may have arrived is not sent again, not even directly.
    QCOMPARE(server.requests.size(), 1);
}

void TestPanelHttp::unauthorizedCallbackClearsOnlyItsOwn()
{
    PanelTestEnvironment env;
    PanelHttp &http = PanelHttp::instance();
    // Each registration returns a handle of its own, and the second registration takes the place
    // of the first.
    const auto first = http.setUnauthorizedCallback([] {});
    const auto second = http.setUnauthorizedCallback([] {});
    // Clearing with the outdated handle must do nothing. Otherwise an owner that goes away late
    // would remove the callback of its successor.
    http.clearUnauthorizedCallback(first);
    QVERIFY(http.hasUnauthorizedCallback());
    http.clearUnauthorizedCallback(second);
    QVERIFY(!http.hasUnauthorizedCallback());
}

// Sets up a QCoreApplication without a GUI, which is enough for the event loop that the network
// and the coroutines need.
QTEST_GUILESS_MAIN(TestPanelHttp)
#include "tst_panel_http.moc"
