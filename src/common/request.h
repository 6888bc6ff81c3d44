#pragma once

#include "common/cancel_token.h"
#include "common/http_client.h"
#include "common/ip_check_result.h"
#include "common/network_endpoints.h"
#include "common/network_timings.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The application's HTTP requests of its own: public-IP checks and the update check.
// One process-wide instance (instance()), created at first use.
class Request {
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

    explicit Request(NetworkEndpoints endpoints = NetworkEndpoints::defaults(),
                     NetworkTimings timings = {});

    static Request &instance();

    // Races the public trace endpoints: success with the first parsed trace; success without
    // data when all failed or nothing usable came in time; error "cancelled" when a request
    // was cancelled first. Cancels `cancel` when done, stopping the requests still running.
    QCoro::Task<IpCheckResult> checkIp(std::shared_ptr<CancelToken> cancel = {}) const;
    // The same over the domestic endpoints, waiting at most `timeout` (default: the timings').
    QCoro::Task<IpCheckResult>
    checkIpDomestic(std::shared_ptr<CancelToken> cancel = {},
                    std::optional<std::chrono::milliseconds> timeout = std::nullopt) const;

    // Asks the first asset API address for the newest macOS version; gives it when it is
    // newer than the running application (QCoreApplication::applicationVersion()). Never fails.
    QCoro::Task<std::optional<AppUpdate>> checkForUpdate() const;

private:
    NetworkEndpoints m_endpoints;
    NetworkTimings m_timings;
    HttpClient m_webClient;
};
