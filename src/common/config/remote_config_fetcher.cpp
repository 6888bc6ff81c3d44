/*
 * Races all sources of the remote document and returns the first JSON object one of them gives.
 * fetchFromSources() starts a fetchSingle() per source, which sorts the source by its form: a
 * domain goes to the DNS-over-HTTPS resolvers, themselves raced, and an accepted URL to an HTTP
 * request. Both ways use decodeBase64Document(), and HTTP bodies may be plain JSON as well. A
 * failed attempt gives an empty result, which leaves the race to the others. The coroutines take
 * their arguments by value, since a reference could dangle once they suspend.
 */
#include "common/config/remote_config_fetcher.h"

#include "common/async/first_success.h"
#include "common/base/common_print.h"
#include "common/config/config_log.h"
#include "common/net/http_client.h"
#include "models/json_parse.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

using Json = RemoteConfigFetcher::Json;

void log(const QString &text)
{
    CommonPrint::log(lcConfig(), QStringLiteral("RemoteConfigFetcher: ") + text);
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The Stateless flag makes a sequence cut off at the end an error instead of keeping it for a next
// call.
QString decodeUtf8Strict(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must be QString, not auto: decode() returns a proxy that decodes on conversion, and
    // hasError() means something only after that.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw std::invalid_argument("the body is not valid UTF-8");
    return text;
}

Json parseJsonText(const QString &text)
{
    const std::string utf8 = text.toStdString();
    return ::parseJson(utf8);
}

// Base64 with padding required; the URL-safe alphabet is accepted as well.
std::optional<QByteArray> decodeBase64Strict(const QString &text)
{
    // With padding required, the length is a multiple of four: "QUI=" passes and "QUI" does not.
    // Empty text passes too and gives empty bytes.
    if (text.size() % 4 != 0)
        return std::nullopt;
    QByteArray normal;
    normal.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                              (c >= u'0' && c <= u'9') || c == u'+' || c == u'/' || c == u'-' ||
                              c == u'_';
        // "=" may stand only in the last two places, and only when the last character is one too:
        // "QQ==" passes, while "Q=Q=" and "QQ=Q" are refused.
        const bool padding = c == u'=' && i >= size - 2 && text[size - 1] == u'=';
        if (!alphabet && !padding)
            return std::nullopt;
        // Maps the URL-safe characters to the standard ones, so "-_" becomes "+/" and one decoding
        // serves both alphabets, even mixed. The cast loses nothing, as only ASCII gets this far.
        normal.append(c == u'-' ? '+' : (c == u'_' ? '/' : static_cast<char>(c)));
    }
    auto decoded = QByteArray::fromBase64Encoding(
        normal, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Base64 of UTF-8 JSON that must be an object.
std::optional<Json> decodeBase64Document(const QString &text)
{
    const auto bytes = decodeBase64Strict(text);
    if (!bytes)
        return std::nullopt;
    // Bytes that are not UTF-8 or not JSON only mean that this text is no document. Nothing is
    // logged, because callers go on to the next record or to plain JSON.
    try {
        Json json = parseJsonText(decodeUtf8Strict(*bytes));
        if (json.is_object())
            return json;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// What an attempt needs, copied into each one so that it does not depend on the fetcher or on its
// siblings.
struct Settings {
    NetworkEndpoints endpoints;
    NetworkTimings timings;
};

QCoro::Task<std::optional<Json>> fetchFromHttp(QString url, HttpLimits limits)
{
    log(QStringLiteral("fetching from ") + url);
    // Held in the coroutine's frame, so the client outlives the request awaited below.
    HttpClient client(HttpClient::ProxyChoice::Direct);
    try {
        HttpRequest request{.url = QUrl(url), .headers = {}, .limits = limits, .cancel = {}};
        request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("text/plain")});
        const HttpResponse response = co_await client.get(std::move(request));
        if (response.status != 200) {
            log(QStringLiteral("HTTP %1 from %2").arg(response.status).arg(url));
            co_return std::nullopt;
        }
        // Trimming matters for the Base64 length check: "QUJD" with a line break after it has five
        // characters and would be refused.
        const QString body = decodeUtf8Strict(response.body).trimmed();
        // Base64 can be tried first without mistaking the other form for it: the text of a JSON
        // object begins with "{", which is outside the Base64 alphabet.
        std::optional<Json> document = decodeBase64Document(body);
        if (!document) {
            Json json = parseJsonText(body);
            if (!json.is_object()) {
                log(QStringLiteral("unexpected JSON type from ") + url);
                co_return std::nullopt;
            }
            document = std::move(json);
        }
        log(QStringLiteral("successfully fetched from HTTP"));
        co_return document;
    } catch (const std::exception &error) {
        log(QStringLiteral("HTTP fetch error: ") + errorText(error));
    }
    co_return std::nullopt;
}

// Returns the merged TXT texts in the order of the answer. A failed request, another status than
// 200 or an answer of another shape gives an empty list, never an exception from the request or
// the parsing.
QCoro::Task<QStringList> queryDoh(QString resolver, QString domain, HttpLimits limits)
{
    HttpClient client(HttpClient::ProxyChoice::Direct);
    QStringList records;
    try {
        HttpRequest request{.url = RemoteConfigFetcher::dohQueryUrl(resolver, domain),
                            .headers = {},
                            .limits = limits,
                            .cancel = {}};
        request.headers.append(
            {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/dns-json")});
        const HttpResponse response = co_await client.get(std::move(request));
        if (response.status != 200) {
            log(QStringLiteral("DoH %1 returned HTTP %2").arg(resolver).arg(response.status));
            co_return records;
        }
        const Json json = parseJsonText(decodeUtf8Strict(response.body));
        if (!json.is_object())
            co_return records;
        const auto answer = json.find("Answer");
        if (answer == json.end() || !answer->is_array())
            co_return records;
        for (const Json &entry : *answer) {
            if (!entry.is_object())
                continue;
            const auto type = entry.find("type");
            const auto data = entry.find("data");
            // 16 is the DNS type number of TXT; an answer may also hold other records, such as the
            // CNAME that led there. Comparing as double takes 16 and 16.0 alike.
            if (type == entry.end() || !type->is_number() || type->get<double>() != 16.0)
                continue;
            if (data == entry.end() || !data->is_string() || data->get<std::string>().empty())
                continue;
            const QString merged = RemoteConfigFetcher::mergeTxtSegments(
                QString::fromStdString(data->get<std::string>()));
            if (!merged.isEmpty())
                records.append(merged);
        }
    } catch (const std::exception &error) {
        log(QStringLiteral("DoH %1 failed: %2").arg(resolver, errorText(error)));
        // Drops what was gathered before the exception, so half an answer is not used.
        records.clear();
    }
    co_return records;
}

// Decoding is part of the attempt, so a resolver that answers quickly but without a usable record
// gives nothing and does not win over a slower one.
QCoro::Task<std::optional<Json>> documentFromResolver(QString resolver, QString domain,
                                                      HttpLimits limits)
{
    const QStringList records = co_await queryDoh(std::move(resolver), std::move(domain), limits);
    co_return RemoteConfigFetcher::tryDecodeTxtRecords(records);
}

QCoro::Task<std::optional<Json>> resolveConfigViaDoh(QString domain, Settings settings)
{
    std::vector<QCoro::Task<std::optional<Json>>> attempts;
    // Each task starts running when it is created, so the queries are under way together before
    // the race is awaited.
    for (const QString &resolver : std::as_const(settings.endpoints.dohResolvers))
        attempts.push_back(documentFromResolver(resolver, domain, settings.timings.dohQuery));
    auto document =
        co_await firstSuccess(std::move(attempts), settings.timings.dohQuery.total.value());
    co_return document;
}

QCoro::Task<std::optional<Json>> fetchFromDnsTxt(QString domain, Settings settings)
{
    log(QStringLiteral("querying DNS TXT for ") + domain);
    try {
        auto document = co_await resolveConfigViaDoh(domain, std::move(settings));
        if (!document) {
            log(QStringLiteral("no valid TXT record found for ") + domain);
            co_return std::nullopt;
        }
        log(QStringLiteral("successfully fetched from DNS TXT"));
        co_return document;
    } catch (const std::exception &error) {
        log(QStringLiteral("DNS TXT fetch error: ") + errorText(error));
    }
    co_return std::nullopt;
}

bool isHttpUrl(const QString &source)
{
    return source.startsWith(QLatin1String("http://")) ||
           source.startsWith(QLatin1String("https://"));
}

// The document names the panel addresses the token goes to: it is taken over https only,
// or over plain http from this machine (tests, the demo panel).
bool isTrustedSource(const QString &source)
{
    const QUrl url(source);
    if (url.scheme() == QLatin1String("https"))
        return true;
    // QHostAddress only parses literal addresses and looks nothing up, so a name other than
    // localhost is refused over http even if it points to this machine.
    const QString host = url.host().toLower();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

// The order of the branches matters: the refusal of plain http must come before the general URL
// branch, which would fetch it. Moving settings in the first branch is fine, as the others do not
// run then.
QCoro::Task<std::optional<Json>> fetchSingle(QString source, Settings settings)
{
    try {
        std::optional<Json> document;
        if (RemoteConfigFetcher::isDomainName(source))
            document = co_await fetchFromDnsTxt(source, std::move(settings));
        else if (isHttpUrl(source) && !isTrustedSource(source))
            log(QStringLiteral("refused a plain-http source: ") + source);
        else if (isHttpUrl(source))
            document = co_await fetchFromHttp(source, settings.timings.remoteFetch);
        else
            log(QStringLiteral("invalid URL format: ") + source);
        co_return document;
    } catch (const std::exception &error) {
        log(QStringLiteral("failed to fetch from %1: %2").arg(source, errorText(error)));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> fetchFromSources(QStringList sources, Settings settings)
{
    if (sources.isEmpty())
        co_return std::nullopt;
    log(QStringLiteral("testing %1 sources...").arg(sources.size()));
    std::vector<QCoro::Task<std::optional<Json>>> attempts;
    // A source listed twice is tried twice; the order of the list gives no priority, since the
    // first document to arrive wins.
    for (const QString &source : std::as_const(sources))
        attempts.push_back(fetchSingle(source, settings));
    // Each source is bounded by its own limits; the longest of them bounds the race.
    const auto limit = std::max(settings.timings.remoteFetch.total.value(),
                                settings.timings.dohQuery.total.value());
    auto document = co_await firstSuccess(std::move(attempts), limit);
    if (!document)
        log(QStringLiteral("all sources failed"));
    co_return document;
}

} // namespace

RemoteConfigFetcher::RemoteConfigFetcher(NetworkEndpoints endpoints, NetworkTimings timings)
    : m_endpoints(std::move(endpoints))
    , m_timings(timings)
{
}

// Not a coroutine itself: it copies the members into the task's arguments, so the task does not
// use the fetcher after this call returns.
QCoro::Task<std::optional<Json>> RemoteConfigFetcher::fetchFromUrls(QStringList sources) const
{
    return fetchFromSources(std::move(sources), Settings{m_endpoints, m_timings});
}

bool RemoteConfigFetcher::isDomainName(const QString &source)
{
    static const QRegularExpression ipv4(
        QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}$"));
    return !isHttpUrl(source) && source.contains(u'.') && !ipv4.match(source).hasMatch() &&
           !source.contains(u':');
}

QString RemoteConfigFetcher::mergeTxtSegments(const QString &data)
{
    // A segment runs to the next quote that has no backslash before it as an escape; a backslash
    // takes the following character along, whatever it is.
    static const QRegularExpression segment(QStringLiteral("\"((?:\\\\[\\s\\S]|[^\"\\\\])*)\""));
    QString merged;
    bool anySegment = false;
    for (auto it = segment.globalMatch(data); it.hasNext();) {
        anySegment = true;
        // Only an escaped quote is unescaped; other escapes stay as they are.
        merged += it.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    }
    // Some data comes without quotes and is then taken whole. A quoted but empty segment counts as
    // found, so "" gives an empty text and not two quote characters.
    if (!anySegment)
        merged = data;
    // Runs after the joining, so spaces inside segments go as well: "ab c" "d" becomes abcd.
    merged.removeIf([](QChar c) { return c.isSpace(); });
    return merged;
}

// A domain often has TXT records for other uses. One such as "v=spf1 -all" fails the Base64 check
// and the search goes on.
std::optional<Json> RemoteConfigFetcher::tryDecodeTxtRecords(const QStringList &records)
{
    for (const QString &record : records) {
        if (record.isEmpty())
            continue;
        if (auto document = decodeBase64Document(record))
            return document;
    }
    return std::nullopt;
}

// The query is appended as text, so the resolver's address must not carry one of its own. Encoding
// keeps the domain a single parameter: "a&b" is sent as "a%26b".
QUrl RemoteConfigFetcher::dohQueryUrl(const QString &resolver, const QString &domain)
{
    return QUrl(resolver + QStringLiteral("?name=") +
                QString::fromLatin1(QUrl::toPercentEncoding(domain)) + QStringLiteral("&type=TXT"));
}
