#pragma once

#include "common/async/cancel_token.h"
#include "common/net/http_client.h"
#include "common/net/network_endpoints.h"
#include "common/net/network_timings.h"
#include "models/ip_info.h"
#include "models/result.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// The application's HTTP requests of its own: subscription downloads, public-IP checks and
// the update check.
// One process-wide instance (instance()), created at first use.
class AppRequests {
public:
    // A newer version published for this platform.
    struct AppUpdate {
        QString version;
        QString downloadUrl;

        bool operator==(const AppUpdate &) const = default;
    };

    static inline const QByteArray webUserAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/143.0.0.0 Safari/537.36";

    explicit AppRequests(NetworkEndpoints endpoints = NetworkEndpoints::defaults(),
                         NetworkTimings timings = {});

    static AppRequests &instance();

    // Downloads a subscription with the subscription user agent: directly first, and once more
    // through the process proxy policy (the running core) when the direct attempt fails in
    // transport (time-out or connection). Other failures (certificate, cancel, unusable
    // address) and a status outside 200 to 299 (HttpError of kind BadResponse) reach the
    // caller at once. Neither log lines nor error texts carry the URL.
    // `maxBody`, when given, bounds the body instead of the subscription limit.
    QCoro::Task<HttpResponse> getFileResponseForUrl(QString url,
                                                    std::shared_ptr<CancelToken> cancel = {},
                                                    std::optional<qint64> maxBody = {}) const;

    // Races the public trace endpoints: success with the first parsed trace; success without
    // data when all failed or nothing usable came in time; error "cancelled" when a request
    // was cancelled first. Cancels `cancel` when done, stopping the requests still running.
    QCoro::Task<Result<IpInfo>> checkIp(std::shared_ptr<CancelToken> cancel = {}) const;
    // The same over the domestic endpoints, waiting at most `timeout` (default: the timings').
    QCoro::Task<Result<IpInfo>>
    checkIpDomestic(std::shared_ptr<CancelToken> cancel = {},
                    std::optional<std::chrono::milliseconds> timeout = std::nullopt) const;

    // Asks the panel API at `apiBaseUrl` (the first asset API address) for the newest macOS
    // version; gives it when it is newer than the running application
    // (QCoreApplication::applicationVersion()). Never fails; nothing without an address.
    QCoro::Task<std::optional<AppUpdate>> checkForUpdate(QString apiBaseUrl) const;

private:
    NetworkEndpoints m_endpoints;
    NetworkTimings m_timings;
    HttpClient m_webClient;
    HttpClient m_subscribeClient;
    HttpClient m_subscribeDirectClient;
};
