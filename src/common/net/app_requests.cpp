/*
 * Runs the application's own HTTP requests as coroutines over HttpClient. A subscription download
 * makes up to two attempts in sequence under one time budget, while an IP check starts its
 * attempts together and takes the first usable answer. The update check logs its failures and
 * turns them into an empty result. The helpers take clients, addresses and limits by value, so a
 * suspended request does not depend on the AppRequests object or on the caller's variables.
 */
#include "common/net/app_requests.h"

#include "common/async/first_success.h"
#include "common/base/brand_secrets.h"
#include "common/base/common_print.h"
#include "common/base/compare_versions.h"
#include "common/net/http_error.h"
#include "common/net/net_log.h"
#include "models/json_parse.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// The outer optional tells the race whether this endpoint has answered. Nothing means a bad
// status, an empty body, a transport failure or an unreadable trace, and the other endpoints go
// on. A cancellation is returned as a filled error result, so it counts as an answer and can end
// the race.
QCoro::Task<std::optional<Result<IpInfo>>> askTrace(QString url, HttpLimits limits,
                                                    std::shared_ptr<CancelToken> cancel)
{
    HttpClient client(HttpClient::ProxyChoice::ProcessPolicy);
    try {
        HttpRequest request{.url = QUrl(url), .headers = {}, .limits = limits, .cancel = cancel};
        const HttpResponse response = co_await client.get(std::move(request));
        if (response.status != 200 || response.body.isEmpty())
            co_return std::nullopt;
        co_return Result<IpInfo>::success(
            IpInfo::fromCloudflareTrace(QString::fromUtf8(response.body)));
    } catch (const HttpError &error) {
        if (error.kind() == HttpError::Kind::Cancel)
            co_return Result<IpInfo>::error(QStringLiteral("cancelled"));
    } catch (const std::exception &) {
        // An unreadable trace counts as a failure of this endpoint.
    }
    co_return std::nullopt;
}

QCoro::Task<Result<IpInfo>> raceTraces(QStringList urls, HttpLimits limits,
                                       std::chrono::milliseconds wait,
                                       std::shared_ptr<CancelToken> cancel)
{
    std::optional<Result<IpInfo>> first;
    try {
        // The limits bound each request by itself, while `wait` is handed to the race as a whole.
        std::vector<QCoro::Task<std::optional<Result<IpInfo>>>> attempts;
        for (const QString &url : std::as_const(urls))
            attempts.push_back(askTrace(url, limits, cancel));
        first = co_await firstSuccess(std::move(attempts), wait);
    } catch (const std::exception &) {
        first.reset();
    }
    // Must come after the winner is fixed, since the attempts stopped here answer "cancelled"
    // themselves. The caller's token is spent afterwards: HttpClient refuses a request whose token
    // is already cancelled, so the next check needs a fresh one.
    if (cancel)
        cancel->cancel();
    co_return first.value_or(Result<IpInfo>::success(std::nullopt));
}

void logUpdate(const QString &text)
{
    CommonPrint::log(lcNet(), QStringLiteral("[Update] ") + text);
}

// The path appended to the result starts with its own slash, so a base ending in "//" still joins
// with exactly one.
QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// A text value under `key`, or nothing when it is absent or null.
std::optional<QString> optionalText(const Json &record, const char *key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    // A number such as 2 is an error here, not a missing value; askForUpdate() catches the
    // exception, logs it and reports no update.
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

QCoro::Task<std::optional<AppRequests::AppUpdate>> askForUpdate(HttpClient client,
                                                                HttpLimits limits, QString base)
{
    logUpdate(QStringLiteral("checkForUpdate baseUrl=") + base);
    if (base.isEmpty())
        co_return std::nullopt;
    try {
        const QString url = withoutTrailingSlashes(base) + QStringLiteral("/guest/app/getVersion");
        logUpdate(QStringLiteral("fetching ") + url);
        HttpRequest request{.url = QUrl(url), .headers = {}, .limits = limits, .cancel = {}};
        request.headers.append(
            {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
        const HttpResponse response = co_await client.get(std::move(request));
        response.ensureSuccess();
        logUpdate(QStringLiteral("response status=%1").arg(response.status));
        // ensureSuccess() has already thrown for anything outside 200 to 299, so this drops the
        // other success codes, such as 204, which bring no version.
        if (response.status != 200)
            co_return std::nullopt;

        const Json body =
            parseJson(std::string_view(response.body.constData(), response.body.size()));
        if (!body.is_object())
            throw std::invalid_argument("the answer is not a JSON object");
        const auto data = body.find("data");
        // The fields may sit under "data" or at the top level; a "data" that is null or not an
        // object falls back to the top level. This is a reference into `body`, which has to stay
        // alive while it is read.
        const Json &record = data != body.end() && data->is_object() ? *data : body;
        const std::optional<QString> remote = optionalText(record, "macos_version");
        const std::optional<QString> link = optionalText(record, "macos_download_url");
        const QString local = QCoreApplication::applicationVersion();
        logUpdate(QStringLiteral("platform=macos remote=%1 local=%2")
                      .arg(remote.value_or(QStringLiteral("null")), local));
        if (!remote || remote->isEmpty())
            co_return std::nullopt;

        // Only the comparison uses the stripped text: "v1.10.0" is compared as "1.10.0", but the
        // returned update keeps "v1.10.0".
        QString bare = *remote;
        bare.remove(u'v');
        const bool newer = compareVersions(bare, local) > 0;
        logUpdate(QStringLiteral("hasUpdate=") +
                  (newer ? QStringLiteral("true") : QStringLiteral("false")));
        if (!newer)
            co_return std::nullopt;
        // A missing link does not hide the update; its download address is then empty.
        co_return AppRequests::AppUpdate{*remote, link.value_or(QString())};
    } catch (const HttpError &error) {
        logUpdate(QStringLiteral("%1: %2 %3")
                      .arg(error.label(), QString::fromUtf8(error.what()), error.detail()));
    } catch (const std::exception &error) {
        logUpdate(QStringLiteral("error: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace

// Both subscription clients send the same user agent, so a server sees the same client whichever
// way the download goes.
AppRequests::AppRequests(NetworkEndpoints endpoints, NetworkTimings timings)
    : m_endpoints(std::move(endpoints))
    , m_timings(timings)
    , m_webClient(HttpClient::ProxyChoice::ProcessPolicy, webUserAgent)
    , m_subscribeClient(HttpClient::ProxyChoice::ProcessPolicy,
                        BrandSecrets::subscribeUserAgent().toUtf8())
    , m_subscribeDirectClient(HttpClient::ProxyChoice::Direct,
                              BrandSecrets::subscribeUserAgent().toUtf8())
{
}

QCoro::Task<HttpResponse> AppRequests::getFileResponseForUrl(QString url,
                                                             std::shared_ptr<CancelToken> cancel,
                                                             std::optional<qint64> maxBody) const
{
    HttpRequest request{
        .url = QUrl(url), .headers = {}, .limits = m_timings.subscription, .cancel = cancel};
    // Replaces the limit in this request's copy only; the shared timings stay as they are.
    if (maxBody)
        request.limits.maxBody = *maxBody;
    // Copies: the request may outlive the caller's reference to this object.
    const HttpClient direct = m_subscribeDirectClient;
    const HttpClient proxied = m_subscribeClient;
    // The overall limit holds for the whole download: the retry gets what the first attempt
    // left of it.
    const std::optional<std::chrono::milliseconds> overall = request.limits.total;
    // A steady clock keeps the budget right when the system time is changed during a download.
    const auto started = std::chrono::steady_clock::now();
    // Call it only when an overall limit is set, as it dereferences the optional. Seconds are
    // rounded up, so a limit of 1500 ms is reported as 2 s.
    const auto overallTimeout = [&overall] {
        return HttpError(HttpError::Kind::Timeout,
                         QStringLiteral("the subscription download took longer than %1 s")
                             .arg(std::chrono::ceil<std::chrono::seconds>(*overall).count()));
    };
    // Carries the failure out of the handler, because C++ does not allow co_await inside a catch
    // block and the retry has to wait.
    std::optional<HttpError> transportFailure;
    try {
        HttpResponse response = co_await direct.get(request);
        response.ensureSuccess();
        co_return response;
    } catch (const HttpError &error) {
        // A bad status thrown by ensureSuccess() also lands here. It is not a transport failure,
        // so it goes to the caller without a second attempt.
        if (!error.isTransport())
            throw;
        transportFailure = error;
    }
    if (overall) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        // With a limit of 30 s and a direct attempt that failed after 12 s, the retry gets 18 s. A
        // spent budget ends here, so the retry never starts with zero or a negative time.
        if (spent >= *overall)
            throw overallTimeout();
        request.limits.total = *overall - spent;
    }
    CommonPrint::log(lcNet(), QStringLiteral("[Subscribe] direct fetch failed (") +
                                  transportFailure->label() +
                                  QStringLiteral("), retrying via proxy"));
    try {
        HttpResponse response = co_await proxied.get(request);
        response.ensureSuccess();
        co_return response;
    } catch (const HttpError &error) {
        // The retry's own time-out text would name only the shortened rest, 18 s in that example,
        // so it is replaced by one naming the whole limit. A time-out that comes before the budget
        // is spent, such as one for a missing head, keeps its own text.
        if (overall && error.kind() == HttpError::Kind::Timeout &&
            std::chrono::steady_clock::now() - started >= *overall)
            throw overallTimeout();
        throw;
    }
}

AppRequests &AppRequests::instance()
{
    static AppRequests request;
    return request;
}

// Not a coroutine itself: it copies the endpoint list and the timings into the race and returns
// that task.
QCoro::Task<Result<IpInfo>> AppRequests::checkIp(std::shared_ptr<CancelToken> cancel) const
{
    return raceTraces(m_endpoints.publicTraceUrls, m_timings.ipTrace, m_timings.ipCheckWait,
                      std::move(cancel));
}

QCoro::Task<Result<IpInfo>>
AppRequests::checkIpDomestic(std::shared_ptr<CancelToken> cancel,
                             std::optional<std::chrono::milliseconds> timeout) const
{
    return raceTraces(m_endpoints.domesticTraceUrls, m_timings.ipTrace,
                      timeout.value_or(m_timings.ipCheckWait), std::move(cancel));
}

QCoro::Task<std::optional<AppRequests::AppUpdate>>
AppRequests::checkForUpdate(QString apiBaseUrl) const
{
    return askForUpdate(m_webClient, m_timings.updateCheck, std::move(apiBaseUrl));
}
