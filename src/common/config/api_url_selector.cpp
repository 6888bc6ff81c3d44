/*
 * Finds a reachable API base address by requesting a fixed health path under each candidate. Both
 * public calls pass the configured health-probe limits to static coroutines, so the probing itself
 * uses no object state. A single candidate is probed directly; several are raced through a wrapper
 * that turns a yes/no answer into the address. Failures of any probe become a plain "unhealthy",
 * and errors of the selection itself are logged and become an empty result.
 */
#include "common/config/api_url_selector.h"

#include "common/async/first_success.h"
#include "common/base/common_print.h"
#include "common/config/config_log.h"
#include "common/net/http_client.h"

#include <QUrl>

#include <exception>

ApiUrlSelector::ApiUrlSelector(NetworkTimings timings)
    : m_timings(timings)
{
}

QCoro::Task<std::optional<QString>> ApiUrlSelector::selectAvailableUrl(QStringList urls) const
{
    return select(std::move(urls), m_timings.healthProbe);
}

QCoro::Task<bool> ApiUrlSelector::testUrl(QString baseUrl) const
{
    return probe(std::move(baseUrl), m_timings.healthProbe);
}

// Strips every trailing slash first, so a base ending in "//" gives the same probe address as one
// ending in none.
QString ApiUrlSelector::buildHealthUri(const QString &baseUrl)
{
    QString base = baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/guest/comm/config");
}

QCoro::Task<std::optional<QString>> ApiUrlSelector::select(QStringList urls, HttpLimits limits)
{
    try {
        if (urls.isEmpty())
            co_return std::nullopt;
        // One candidate needs no race, and its outcome is not logged.
        if (urls.size() == 1) {
            const bool healthy = co_await probe(urls.first(), limits);
            co_return healthy ? std::optional<QString>(urls.first()) : std::nullopt;
        }
        std::vector<QCoro::Task<std::optional<QString>>> attempts;
        for (const QString &url : std::as_const(urls))
            attempts.push_back(probeForRace(url, limits));
        // Every probe is bounded by the same limit, so the race needs no longer.
        auto chosen = co_await firstSuccess(std::move(attempts), limits.total.value());
        if (chosen)
            CommonPrint::log(lcConfig(), QStringLiteral("ApiUrlSelector: selected ") + *chosen);
        else
            CommonPrint::log(lcConfig(),
                             QStringLiteral("ApiUrlSelector: all URLs failed health check"));
        co_return chosen;
    } catch (const std::exception &error) {
        CommonPrint::log(lcConfig(), QStringLiteral("ApiUrlSelector: error during selection (%1)")
                                         .arg(QString::fromUtf8(error.what())));
    }
    co_return std::nullopt;
}

// The race must learn which address won, so success carries the address and an empty optional
// stands for failure.
QCoro::Task<std::optional<QString>> ApiUrlSelector::probeForRace(QString baseUrl, HttpLimits limits)
{
    const bool healthy = co_await probe(baseUrl, limits);
    if (healthy)
        co_return baseUrl;
    co_return std::nullopt;
}

QCoro::Task<bool> ApiUrlSelector::probe(QString baseUrl, HttpLimits limits)
{
    const QUrl url(buildHealthUri(baseUrl), QUrl::StrictMode);
    // A malformed address counts as unhealthy without any request being sent.
    if (!url.isValid())
        co_return false;
    HttpClient client(HttpClient::ProxyChoice::Direct);
    try {
        HttpRequest request{.url = url, .headers = {}, .limits = limits, .cancel = {}};
        request.headers.append(
            {QByteArrayLiteral("accept"), QByteArrayLiteral("application/json")});
        const HttpResponse response = co_await client.get(std::move(request));
        // Only 200 counts: an answer of 204 or 503 is unhealthy, though the server was reached.
        co_return response.status == 200;
    } catch (const std::exception &) {
        co_return false;
    }
}
