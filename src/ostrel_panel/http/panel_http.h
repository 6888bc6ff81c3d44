#pragma once

#include "ostrel_panel/http/panel_http_client.h"
#include "ostrel_panel/http/panel_http_interceptor.h"
#include "ostrel_panel/http/panel_http_timeouts.h"
#include "ostrel_panel/http/panel_network_policy.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The panel's one road to its HTTP API: a shared main client whose hooks add the stored
// address and token to every request and handle failures in one place (a refused token
// logs the user out, a request that did not reach the panel is tried once more directly,
// and an address that stays unreachable is replaced through the application's resolver),
// and the direct client of that single retry.
class PanelHttp : public PanelHttpInterceptor {
public:
    using BaseUrlResolver = std::function<QCoro::Task<std::optional<QString>>()>;
    using UnauthorizedCallback = std::function<void()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using CallbackHandle = quint64;

    // Where requests go while no address is stored: a name that never resolves.
    static constexpr const char *kPlaceholderBaseUrl = "https://panel-address-unset.invalid/api/v1";

    static PanelHttp &instance();

    // The cached main client, built with the address stored at that moment.
    QCoro::Task<std::shared_ptr<PanelHttpClient>> client();
    // Drops both cached clients; clients already handed out keep working.
    void resetClient();
    std::shared_ptr<PanelHttpClient> ensureDirectClient();

    // Hooks the application installs.
    void setBaseUrlResolver(BaseUrlResolver resolver);
    CallbackHandle setUnauthorizedCallback(UnauthorizedCallback callback);
    // Clears the forced-logout callback only when handle names the installed one.
    void clearUnauthorizedCallback(CallbackHandle handle);
    bool hasUnauthorizedCallback() const { return static_cast<bool>(m_unauthorized); }
    void setNetworkPolicy(PanelNetworkPolicy policy);

    void setTimings(const PanelHttpTimings &timings);
    const PanelHttpTimings &timings() const { return m_timings; }
    void setClock(Clock clock);

    bool isResolvingBaseUrl() const { return m_resolvingBaseUrl; }
    std::optional<std::chrono::steady_clock::time_point> lastBaseUrlResolveAt() const
    {
        return m_lastBaseUrlResolveAt;
    }

    static bool isConnectionError(const PanelHttpException &failure);
    // An address that a token may be sent to: https, or plain http to this machine.
    static bool isAcceptableBaseUrl(const QString &address);

    QCoro::Task<PanelRequest> onRequest(PanelRequest request) override;
    QCoro::Task<PanelResponse> onError(PanelRequest request, PanelHttpException failure,
                                       std::shared_ptr<PanelHttpClient> client) override;

private:
    PanelHttp();

    std::shared_ptr<PanelHttpClient> buildMainClient(const QString &baseUrl);
    QCoro::Task<std::optional<PanelResponse>>
    resolveAndResend(PanelRequest request, std::shared_ptr<PanelHttpClient> client);

    std::shared_ptr<PanelHttpClient> m_mainClient;
    std::shared_ptr<PanelHttpClient> m_directClient;
    BaseUrlResolver m_baseUrlResolver;
    UnauthorizedCallback m_unauthorized;
    CallbackHandle m_unauthorizedHandle = 0;
    CallbackHandle m_nextHandle = 1;
    PanelNetworkPolicy m_policy;
    PanelHttpTimings m_timings;
    Clock m_clock;
    bool m_resolvingBaseUrl = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastBaseUrlResolveAt;
};
