/*
 * Checks how a configuration document is obtained from a list of sources, which may be HTTP
 * addresses or domain names looked up as DNS TXT records through DNS-over-HTTPS resolvers. Two
 * table-driven tests cover the text helpers for telling domains from addresses and for joining TXT
 * segments. The others run fetchFromUrls against loopback servers that play both web hosts and
 * resolvers. They compare the returned document, or its absence, with the log lines and the
 * requests the servers recorded. Endpoints and timings go in through the fetcher's constructor, so
 * they must be filled in before it is built.
 */
#include "common/config/remote_config_fetcher.h"
#include "log_capture.h"
#include "loopback_http_server.h"
#include "short_timings.h"
#include "support/run_task.h"

#include <QtTest>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

QByteArray base64Of(const Json &document)
{
    return QByteArray::fromStdString(document.dump()).toBase64();
}

// Builds a resolver's JSON reply. An alias entry of type 5 always precedes the TXT entries of type
// 16, so a fetcher that read the first entry without checking its type would pick the wrong data.
// With no records the reply holds the alias alone.
QByteArray dohAnswer(const QStringList &records)
{
    Json answer = Json::array();
    answer.push_back({{"name", "cfg.example.com"}, {"type", 5}, {"data", "alias.example.com"}});
    // Records are inserted as given, so callers must supply the surrounding quotes that TXT data
    // carries.
    for (const QString &record : records)
        answer.push_back(
            {{"name", "cfg.example.com"}, {"type", 16}, {"data", record.toStdString()}});
    return QByteArray::fromStdString(Json{{"Status", 0}, {"Answer", answer}}.dump());
}

const Json sampleDocument = {{"apiBaseUrls", {"https://api.example.com"}},
                             {"ticketsEnabled", false}};

} // namespace

class TestRemoteConfigFetcher : public QObject {
    Q_OBJECT
private slots:
    void isDomainName_data();
    void isDomainName();
    void mergeTxtSegments_data();
    void mergeTxtSegments();
    void racedSourcesCompleteOnceWithTheFirstDocument();
    void httpBodies_data();
    void httpBodies();
    void dnsTxtThroughResolvers();
    void invalidAndFailingSourcesGiveNothing();
};

void TestRemoteConfigFetcher::isDomainName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("domain");
    QTest::newRow("domain") << "cfg.example.com" << true;
    QTest::newRow("http url") << "http://cfg.example.com" << false;
    QTest::newRow("https url") << "https://cfg.example.com/x" << false;
    QTest::newRow("no dot") << "localhost" << false;
    QTest::newRow("ipv4") << "10.0.0.1" << false;
    QTest::newRow("four dotted numbers too long") << "1000.0.0.1" << true;
    // A port makes the text invalid as a domain, even though the name in front of it would pass
    // alone.
    QTest::newRow("name and port") << "cfg.example.com:8080" << false;
}

void TestRemoteConfigFetcher::isDomainName()
{
    QFETCH(QString, source);
    QFETCH(bool, domain);
    QCOMPARE(RemoteConfigFetcher::isDomainName(source), domain);
}

void TestRemoteConfigFetcher::mergeTxtSegments_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("merged");
    // The space between the closing and the opening quote belongs to no segment, so it must not
    // end up in the result.
    QTest::newRow("segments joined") << R"("abc" "def")"
                                     << "abcdef";
    QTest::newRow("escaped quote undone") << R"("a\"b")"
                                          << R"(a"b)";
    // These are raw strings, so the backslashes are literal characters. Only an escaped quote is
    // undone; the double backslash stays double, and \n stays a backslash and a letter.
    QTest::newRow("other escapes kept") << R"("a\\b\nc")"
                                        << R"(a\\b\nc)";
    // Without quotes the whole text counts as the data. This is an ordinary literal, so \t is a
    // real tab, and it is removed along with the space.
    QTest::newRow("no segment: data itself") << "ab c\td"
                                             << "abcd";
    QTest::newRow("whitespace inside segments removed") << R"("a b" " c")"
                                                        << "abc";
}

void TestRemoteConfigFetcher::mergeTxtSegments()
{
    QFETCH(QString, data);
    QFETCH(QString, merged);
    QCOMPARE(RemoteConfigFetcher::mergeTxtSegments(data), merged);
}

void TestRemoteConfigFetcher::racedSourcesCompleteOnceWithTheFirstDocument()
{
    LoopbackHttpServer server;
    server.route("/never", LoopbackHttpServer::Reply::noAnswer());
    // The one-second delay leaves both requests pending together, so the result has to come from
    // the second source while the first is still open.
    server.route("/slow", LoopbackHttpServer::Reply::text(200, base64Of(sampleDocument), 1000ms));
    LogCapture logs;
    // The source that never answers would hold a fetch that waits for every source past the
    // test's own wait.
    NetworkTimings timings = shortTimings();
    timings.remoteFetch = {60s, 60s};
    const RemoteConfigFetcher fetcher(NetworkEndpoints{}, timings);

    const auto document = runTask(fetcher.fetchFromUrls(
        {server.url(QStringLiteral("/never")), server.url(QStringLiteral("/slow"))}));

    QCOMPARE(document, std::optional<Json>(sampleDocument));
    // Counting, where a plain search would do for presence, also catches a fetch that starts or
    // completes twice.
    QCOMPARE(logs.count(QStringLiteral("RemoteConfigFetcher: testing 2 sources...")), 1);
    QCOMPARE(logs.count(QStringLiteral("RemoteConfigFetcher: successfully fetched from HTTP")), 1);
    QCOMPARE(server.received().first().header("accept"), QByteArray("text/plain"));
}

void TestRemoteConfigFetcher::httpBodies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("logLine");

    // The tildes and angle brackets are there to force a "+" into the encoding. They start at byte
    // 33 of the dumped JSON, a multiple of 3, so they encode on their own as "fn5+Pj4+", which the
    // replacements turn into "fn5-Pj4-".
    const QByteArray urlSafe =
        base64Of({{"websiteUrl", "https://x.example/~~~>>>"}}).replace('+', '-').replace('/', '_');
    // Guards the row below: if the document is edited so that neither character appears, the body
    // would be ordinary Base64 and the row would prove nothing.
    QVERIFY(urlSafe.contains('-') || urlSafe.contains('_'));
    QTest::newRow("base64") << 200 << base64Of(sampleDocument) << true
                            << "RemoteConfigFetcher: successfully fetched from HTTP";
    QTest::newRow("url-safe base64")
        << 200 << urlSafe << true << "RemoteConfigFetcher: successfully fetched from HTTP";
    QTest::newRow("plain json with whitespace")
        << 200 << QByteArray("\n  " + QByteArray::fromStdString(sampleDocument.dump()) + " \r\n")
        << true << "RemoteConfigFetcher: successfully fetched from HTTP";
    // The body parses, but only an object is accepted as a document. The %1 stands for the
    // server's address, which is not known until the test runs.
    QTest::newRow("json array") << 200 << QByteArray("[1, 2]") << false
                                << "RemoteConfigFetcher: unexpected JSON type from %1";
    // Only the beginning of the line is given, since error details follow it; the test therefore
    // compares by prefix.
    QTest::newRow("neither form") << 200 << QByteArray("not a document") << false
                                  << "RemoteConfigFetcher: HTTP fetch error: ";
    QTest::newRow("invalid utf-8") << 200 << QByteArray("{\"a\": \"\xff\"}") << false
                                   << "RemoteConfigFetcher: HTTP fetch error: ";
    // The body is the same one that succeeds in the first row, so the status alone causes the
    // rejection.
    QTest::newRow("status") << 503 << base64Of(sampleDocument) << false
                            << "RemoteConfigFetcher: HTTP 503 from %1";
}

void TestRemoteConfigFetcher::httpBodies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, found);
    QFETCH(QString, logLine);
    LoopbackHttpServer server;
    server.route("/config", LoopbackHttpServer::Reply::text(status, body));
    LogCapture logs;
    const RemoteConfigFetcher fetcher(NetworkEndpoints{}, shortTimings());
    const QString url = server.url(QStringLiteral("/config"));

    const auto document = runTask(fetcher.fetchFromUrls({url}));
    QCOMPARE(document.has_value(), found);
    // QString::arg prints a warning when the text has no place marker, so it is applied only to
    // the rows that contain one.
    const QString expected = logLine.contains(QLatin1String("%1")) ? logLine.arg(url) : logLine;
    QVERIFY2(std::any_of(logs.lines().begin(), logs.lines().end(),
                         [&](const QString &line) { return line.startsWith(expected); }),
             qPrintable(logs.lines().join(u'\n')));
    if (!found)
        QVERIFY(logs.contains(QStringLiteral("RemoteConfigFetcher: all sources failed")));
}

void TestRemoteConfigFetcher::dnsTxtThroughResolvers()
{
    // A document long enough that its record is split into quoted segments of 255 characters.
    const Json document = {{"websiteUrl", std::string(600, 'w')}, {"ticketsEnabled", true}};
    const QString encoded = QString::fromLatin1(base64Of(document));
    QStringList segments;
    for (qsizetype at = 0; at < encoded.size(); at += 255)
        segments.append(QLatin1Char('"') + encoded.mid(at, 255) + QLatin1Char('"'));
    QVERIFY(segments.size() >= 3);

    LoopbackHttpServer resolvers;
    // This resolver answers properly, but its record yields no document. Such an answer must not
    // end the lookup while another resolver can still deliver.
    resolvers.route("/resolve",
                    LoopbackHttpServer::Reply::text(200, dohAnswer({"\"bm90IGpzb24=\""})));
    // The unusable record comes first, so the fetcher has to go on to the next TXT record of the
    // same answer. The segments are joined by spaces, as separate quoted strings.
    resolvers.route("/dns-query", LoopbackHttpServer::Reply::text(
                                      200, dohAnswer({"\"%%%\"", segments.join(u' ')})));
    resolvers.route("/broken", LoopbackHttpServer::Reply::text(500, {}));
    NetworkEndpoints endpoints;
    endpoints.dohResolvers = {resolvers.url(QStringLiteral("/resolve")),
                              resolvers.url(QStringLiteral("/broken")),
                              resolvers.url(QStringLiteral("/dns-query"))};
    LogCapture logs;
    const RemoteConfigFetcher fetcher(endpoints, shortTimings());

    // The characters &, = and # would add a second type parameter or cut the query short if they
    // were inserted unescaped. The loop below expects them as %26, %3D and %23.
    const QString domain = QStringLiteral("cfg.example.com&type=A#x");
    QCOMPARE(runTask(fetcher.fetchFromUrls({domain})), std::optional<Json>(document));
    QVERIFY(logs.contains(QStringLiteral("RemoteConfigFetcher: querying DNS TXT for ") + domain));
    QVERIFY(
        logs.contains(QStringLiteral("RemoteConfigFetcher: successfully fetched from DNS TXT")));

    QVERIFY(resolvers.hits("/dns-query") == 1);
    // The requests to all the resolver paths are recorded by one server, so the loop checks every
    // lookup that was received, including those whose answers were of no use.
    for (const auto &request : resolvers.received()) {
        QCOMPARE(request.query, QByteArray("name=cfg.example.com%26type%3DA%23x&type=TXT"));
        QCOMPARE(request.header("accept"), QByteArray("application/dns-json"));
    }
}

void TestRemoteConfigFetcher::invalidAndFailingSourcesGiveNothing()
{
    LoopbackHttpServer resolvers;
    // The answer holds just the alias entry, so the lookup succeeds over HTTP yet finds no TXT
    // record.
    resolvers.route("/resolve", LoopbackHttpServer::Reply::text(200, dohAnswer({})));
    NetworkEndpoints endpoints;
    endpoints.dohResolvers = {resolvers.url(QStringLiteral("/resolve"))};
    LogCapture logs;
    const RemoteConfigFetcher fetcher(endpoints, shortTimings());

    // An empty list gives nothing and does not log "all sources failed": the count of 1 further
    // down belongs to the next call alone.
    QCOMPARE(runTask(fetcher.fetchFromUrls({})), std::nullopt);
    // The first three sources are turned down by their format; the last is a valid domain whose
    // lookup comes back without a record. The failure is reported once for the whole list, not
    // once per source.
    QCOMPARE(runTask(fetcher.fetchFromUrls(
                 {QStringLiteral("10.1.2.3"), QStringLiteral("cfg.example.com:443"),
                  QStringLiteral("ftp://cfg.example.com"), QStringLiteral("cfg.example.com")})),
             std::nullopt);
    for (const char *source : {"10.1.2.3", "cfg.example.com:443", "ftp://cfg.example.com"})
        QVERIFY(logs.contains(QStringLiteral("RemoteConfigFetcher: invalid URL format: ") +
                              QLatin1String(source)));
    QVERIFY(logs.contains(
        QStringLiteral("RemoteConfigFetcher: no valid TXT record found for cfg.example.com")));
    QCOMPARE(logs.count(QStringLiteral("RemoteConfigFetcher: all sources failed")), 1);

    // The document names where the token goes: plain http from elsewhere is not even asked,
    // and a document past the size limit is dropped.
    LoopbackHttpServer big;
    // The body is a well-formed object of 1048584 bytes, the 1048576 letters plus 8 for the JSON
    // around them, so nothing but its size can disqualify it. The size limit must stay below that
    // figure for this check to hold.
    big.route("/big",
              LoopbackHttpServer::Reply::text(200, "{\"a\":\"" + QByteArray(1 << 20, 'x') + "\"}"));
    const QString plain = QStringLiteral("http://10.255.255.1:9/config");
    QCOMPARE(runTask(fetcher.fetchFromUrls({plain, big.url(QStringLiteral("/big"))})),
             std::nullopt);
    QVERIFY(logs.contains(QStringLiteral("RemoteConfigFetcher: refused a plain-http source: ") +
                          plain));
    // The oversized source was requested exactly once, so it is dropped on its answer and not
    // tried again.
    QCOMPARE(big.hits("/big"), 1);
}

QTEST_GUILESS_MAIN(TestRemoteConfigFetcher)
#include "tst_remote_config_fetcher.moc"
