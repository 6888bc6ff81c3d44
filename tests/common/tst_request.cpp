/*
 * Tests version comparison, the IP check and the update check against a local HTTP server. Each
 * network test registers its routes, points an AppRequests at them through the trace addresses or
 * the base URL, and drives the returned task to its end with runTask. The application version set
 * at the start is shared by all tests, and the expected updates are relative to it.
 */
#include "common/base/compare_versions.h"
#include "common/net/app_requests.h"
#include "log_capture.h"
#include "loopback_http_server.h"
#include "short_timings.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace std::chrono_literals;
using Reply = LoopbackHttpServer::Reply;

namespace {

// The loc line ends in \r\n and the others in \n. The tests expect plain "NL", so the parser has
// to drop the carriage return.
const QByteArray validTrace = "fl=1\nh=example\nip=203.0.113.7\nts=1\nloc=NL\r\nwarp=off\n";

// The public and the domestic check get the same addresses, so one set of routes serves both.
AppRequests requestWithTraces(const QStringList &urls, NetworkTimings timings = shortTimings())
{
    NetworkEndpoints endpoints;
    endpoints.publicTraceUrls = urls;
    endpoints.domesticTraceUrls = urls;
    return AppRequests(endpoints, timings);
}

} // namespace

class TestRequest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void comparesVersions_data();
    void comparesVersions();
    void ipCheckTakesTheFirstParsedTrace();
    void ipCheckWithoutUsableAnswers_data();
    void ipCheckWithoutUsableAnswers();
    void ipCheckCancelledByTheCaller();
    void updateCheck_data();
    void updateCheck();
};

void TestRequest::initTestCase()
{
    // Rows of updateCheck_data depend on this value: 1.3 is newer, 1.2.2 is not, and the log shows
    // local=1.2.2.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.2"));
}

void TestRequest::comparesVersions_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("order"); // 2: fails
    QTest::newRow("missing part is 0") << "1.2"
                                       << "1.2.0" << 0;
    QTest::newRow("build number") << "1.2.3+5"
                                  << "1.2.3" << 1;
    QTest::newRow("fourth part ignored") << "1.2.3.9"
                                         << "1.2.3" << 0;
    // As text, 1.10.0 would sort before 1.9.9; as numbers, 10 is above 9.
    QTest::newRow("numeric, not textual") << "1.10.0"
                                          << "1.9.9" << 1;
    QTest::newRow("major decides") << "1.99.99"
                                   << "2" << -1;
    QTest::newRow("lower build") << "1.2.3+1"
                                 << "1.2.3+2" << -1;
    QTest::newRow("not numeric") << "1.2.beta"
                                 << "1.2.0" << 2;
    QTest::newRow("empty") << ""
                           << "1.0.0" << 2;
}

void TestRequest::comparesVersions()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, order);
    if (order == 2) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, compareVersions(left, right));
        return;
    }
    QCOMPARE(compareVersions(left, right), order);
    // Swapping the arguments must negate the result, so each row covers both directions: 1.2.3+1
    // against 1.2.3+2 gives -1, and the reverse gives 1.
    QCOMPARE(compareVersions(right, left), -order);
}

void TestRequest::ipCheckTakesTheFirstParsedTrace()
{
    LoopbackHttpServer server;
    server.route("/garbage/cdn-cgi/trace", Reply::text(200, "<html>nope</html>"));
    // The usable trace comes 100 ms after the request, behind the garbage page, so the check
    // cannot settle for the first reply; it has to pass over what it cannot parse and go on
    // waiting.
    server.route("/valid/cdn-cgi/trace", Reply::text(200, validTrace, 100ms));
    const AppRequests request =
        requestWithTraces({server.url(QStringLiteral("/garbage/cdn-cgi/trace")),
                           server.url(QStringLiteral("/valid/cdn-cgi/trace"))});
    auto cancel = std::make_shared<CancelToken>();

    const Result<IpInfo> result = runTask(request.checkIp(cancel));
    QCOMPARE(result, Result<IpInfo>::success(IpInfo{"203.0.113.7", "NL"}));
    // The test never cancels this token, so the check does it itself once it has a result. A
    // caller therefore cannot take a cancelled token as proof that the check was aborted.
    QVERIFY(cancel->isCancelled());
    QCOMPARE(runTask(request.checkIpDomestic()),
             Result<IpInfo>::success(IpInfo{"203.0.113.7", "NL"}));
}

void TestRequest::ipCheckWithoutUsableAnswers_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("both fail fast") << true;
    QTest::newRow("no answer within the wait") << false;
}

void TestRequest::ipCheckWithoutUsableAnswers()
{
    QFETCH(bool, answer);
    LoopbackHttpServer server;
    // With answers, /a sends a well-formed trace under status 500, so the status alone must rule
    // it out; /b is the reverse, status 200 with an empty body.
    server.route("/a", answer ? Reply::text(500, validTrace) : Reply::noAnswer());
    server.route("/b", answer ? Reply::text(200, QByteArray()) : Reply::noAnswer());
    // The timings' own limits are past the test's wait: only the domestic check's own wait
    // (300 ms) can end the check in time.
    NetworkTimings timings = shortTimings();
    timings.ipTrace = {60s, 60s};
    timings.ipCheckWait = 60s;
    const AppRequests request = requestWithTraces(
        {server.url(QStringLiteral("/a")), server.url(QStringLiteral("/b"))}, timings);

    const Result<IpInfo> result = runTask(request.checkIpDomestic({}, 300ms));
    // Finding no address is a success that holds nullopt. An error is what a cancelled check
    // gives, as the next test shows.
    QCOMPARE(result, Result<IpInfo>::success(std::nullopt));
}

void TestRequest::ipCheckCancelledByTheCaller()
{
    LoopbackHttpServer server;
    server.route("/a", Reply::noAnswer());
    server.route("/b", Reply::noAnswer());
    const AppRequests request =
        requestWithTraces({server.url(QStringLiteral("/a")), server.url(QStringLiteral("/b"))});
    auto cancel = std::make_shared<CancelToken>();
    // The timer fires from the event loop, so this works only because events are still handled
    // while runTask waits.
    QTimer::singleShot(50ms, cancel.get(), &CancelToken::cancel);

    QCOMPARE(runTask(request.checkIp(cancel)), Result<IpInfo>::error(QStringLiteral("cancelled")));
}

void TestRequest::updateCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("version"); // null: no update
    QTest::addColumn<QString>("downloadUrl");
    QTest::addColumn<QString>("logLine");

    // The fields are read from inside data here and from the top level in the next row. The
    // version is handed on with its v, though v1.2.3 still has to compare as newer than 1.2.2.
    QTest::newRow("newer with v, inside data")
        << 200
        << QByteArray(
               R"({"data": {"macos_version": "v1.2.3", "macos_download_url": "https://d/x.dmg"}})")
        << "v1.2.3"
        << "https://d/x.dmg"
        << "[Update] hasUpdate=true";
    // An array under data holds no fields, so the top level is used. The missing link does not
    // suppress the update; its address is just empty.
    QTest::newRow("newer at top level, no link")
        << 200 << QByteArray(R"({"data": [], "macos_version": "1.3"})") << "1.3"
        << ""
        << "[Update] platform=macos remote=1.3 local=1.2.2";
    // QString() is null, which updateCheck() takes as no update expected. An empty "" is not null
    // and would demand an AppUpdate.
    QTest::newRow("same version") << 200 << QByteArray(R"({"macos_version": "1.2.2"})") << QString()
                                  << QString() << "[Update] hasUpdate=false";
    QTest::newRow("no version") << 200 << QByteArray(R"({"data": {}})") << QString() << QString()
                                << "[Update] platform=macos remote=null local=1.2.2";
    // From here on the answers are unusable, yet the caller still gets nullopt, the same as for no
    // update; only the log tells the cases apart.
    QTest::newRow("not numeric") << 200 << QByteArray(R"({"macos_version": "beta"})") << QString()
                                 << QString() << "[Update] error: ";
    QTest::newRow("not an object")
        << 200 << QByteArray("[1]") << QString() << QString() << "[Update] error: ";
    QTest::newRow("no content") << 204 << QByteArray() << QString() << QString()
                                << "[Update] response status=204";
    QTest::newRow("server error") << 500 << QByteArray("{}") << QString() << QString()
                                  << "[Update] badResponse: the server answered with status 500";
}

void TestRequest::updateCheck()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, version);
    QFETCH(QString, downloadUrl);
    QFETCH(QString, logLine);
    LoopbackHttpServer server;
    server.route("/api/v1/guest/app/getVersion", Reply::text(status, body));
    LogCapture logs;
    const AppRequests request(NetworkEndpoints{}, shortTimings());

    const auto update = runTask(request.checkForUpdate(server.url(QStringLiteral("/api/v1/"))));
    if (version.isNull())
        QCOMPARE(update, std::nullopt);
    else
        QCOMPARE(update, (AppRequests::AppUpdate{version, downloadUrl}));
    QVERIFY(logs.contains(QStringLiteral("[Update] checkForUpdate baseUrl=") +
                          server.url(QStringLiteral("/api/v1/"))));
    QVERIFY(logs.contains(QStringLiteral("[Update] fetching ") +
                          server.url(QStringLiteral("/api/v1/guest/app/getVersion"))));
    // Compared by prefix because "[Update] error: " is followed by a message that the table leaves
    // open. A failure prints the captured lines.
    QVERIFY2(std::any_of(logs.lines().begin(), logs.lines().end(),
                         [&](const QString &line) { return line.startsWith(logLine); }),
             qPrintable(logs.lines().join(u'\n')));
    QCOMPARE(server.received().first().header("user-agent"), AppRequests::webUserAgent);
}

QTEST_GUILESS_MAIN(TestRequest)
#include "tst_request.moc"
