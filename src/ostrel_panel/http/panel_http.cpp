#include "ostrel_panel/http/panel_http.h"

#include "ostrel_panel/storage/panel_storage.h"
#include "ostrel_panel/utils/panel_log.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>

namespace {

void dropClientsAtExit()
{
    // The clients own network managers, which must go before the application object.
    PanelHttp::instance().resetClient();
}

bool isUnauthorized(const PanelHttpException &failure)
{
    const auto &response = failure.response();
    return response && (response->status == 401 || response->status == 403);
}

} // namespace

PanelHttp::PanelHttp()
    : m_clock([] { return std::chrono::steady_clock::now(); })
{
    qAddPostRoutine(dropClientsAtExit);
}

PanelHttp &PanelHttp::instance()
{
    static PanelHttp http;
    return http;
}

std::shared_ptr<PanelHttpClient> PanelHttp::buildMainClient(const QString &baseUrl)
{
    PanelHttpClient::Options options;
    options.baseUrl = baseUrl;
    options.headers = {{"Content-Type", "application/json"}};
    options.timeouts = m_timings.timeouts;
    options.policy = m_policy;
    return std::make_shared<PanelHttpClient>(std::move(options), this);
}

QCoro::Task<std::shared_ptr<PanelHttpClient>> PanelHttp::client()
{
    if (m_mainClient)
        co_return std::shared_ptr<PanelHttpClient>(m_mainClient);
    const std::optional<QString> stored = co_await PanelStorage::instance().getBaseUrl();
    const QString baseUrl =
        stored && !stored->isEmpty() ? *stored : QString::fromUtf8(kPlaceholderBaseUrl);
    // Two builds racing here each make a client; the one stored last stays cached.
    m_mainClient = buildMainClient(baseUrl);
    co_return std::shared_ptr<PanelHttpClient>(m_mainClient);
}

void PanelHttp::resetClient()
{
    m_mainClient.reset();
    m_directClient.reset();
}

std::shared_ptr<PanelHttpClient> PanelHttp::ensureDirectClient()
{
    if (!m_directClient) {
        PanelHttpClient::Options options;
        options.direct = true;
        options.policy.certificateRejected = m_policy.certificateRejected;
        m_directClient = std::make_shared<PanelHttpClient>(std::move(options));
    }
    return m_directClient;
}

void PanelHttp::setBaseUrlResolver(BaseUrlResolver resolver)
{
    m_baseUrlResolver = std::move(resolver);
}

PanelHttp::CallbackHandle PanelHttp::setUnauthorizedCallback(UnauthorizedCallback callback)
{
    m_unauthorized = std::move(callback);
    m_unauthorizedHandle = m_nextHandle++;
    return m_unauthorizedHandle;
}

void PanelHttp::clearUnauthorizedCallback(CallbackHandle handle)
{
    if (handle == 0 || handle != m_unauthorizedHandle)
        return;
    m_unauthorized = nullptr;
    m_unauthorizedHandle = 0;
}

void PanelHttp::setNetworkPolicy(PanelNetworkPolicy policy)
{
    m_policy = std::move(policy);
    resetClient();
}

void PanelHttp::setTimings(const PanelHttpTimings &timings)
{
    m_timings = timings;
    resetClient();
}

void PanelHttp::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

bool PanelHttp::isConnectionError(const PanelHttpException &failure)
{
    switch (failure.kind()) {
    case PanelHttpFailureKind::connectTimeout:
    case PanelHttpFailureKind::sendTimeout:
    case PanelHttpFailureKind::receiveTimeout:
    case PanelHttpFailureKind::connectionError:
        return true;
    default:
        return failure.inner() != PanelHttpInnerError::none;
    }
}

bool PanelHttp::isAcceptableBaseUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return true;
    if (scheme != QStringLiteral("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
}

QCoro::Task<PanelRequest> PanelHttp::onRequest(PanelRequest request)
{
    PanelStorage &storage = PanelStorage::instance();
    const std::optional<QString> baseUrl = co_await storage.getBaseUrl();
    if (baseUrl && !baseUrl->isEmpty())
        request.baseUrl = *baseUrl;
    // Whatever the address came from (stored, set by the application, a remote
    // configuration), the token and what is sent go only to https or to this machine.
    if (!isAcceptableBaseUrl(request.url().toString(QUrl::FullyEncoded))) {
        qCWarning(lcPanel) << "refused to send to a panel address that is neither https nor local";
        throw PanelHttpException(PanelHttpFailureKind::unknown,
                                 QStringLiteral("The panel address is neither https nor local"));
    }
    std::optional<QString> token = request.endedToken;
    if (!token)
        token = co_await storage.getToken();
    if (token && !token->isEmpty())
        request.setHeader("Authorization", token->toUtf8());
    co_return request;
}

QCoro::Task<PanelResponse> PanelHttp::onError(PanelRequest request, PanelHttpException failure,
                                              std::shared_ptr<PanelHttpClient> client)
{
    // 1. A refused token logs the user out; nothing else is tried. (The token of a session
    //    that ended here already is refused by nobody's session.)
    if (isUnauthorized(failure) && request.endedToken)
        throw failure;
    if (isUnauthorized(failure)) {
        co_await PanelStorage::instance().clearToken();
        resetClient();
        if (m_unauthorized) {
            // Runs as its own task once the failing request has been answered.
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [callback = m_unauthorized] { callback(); });
        }
        qCInfo(lcPanel) << "the panel refused the token; logged out";
        throw failure;
    }
    if (!isConnectionError(failure))
        throw failure;
    // A request that changes something is sent again only when it never left.
    if (!request.repeatable && failure.mayHaveReachedServer())
        throw failure;

    // 2. One retry around the proxy.
    if (!request.directRetried) {
        auto direct = ensureDirectClient();
        request.directRetried = true;
        try {
            co_return co_await direct->fetch(request);
        } catch (...) {
            // The retry's own failure is dropped; the incoming one is judged below.
        }
    }

    // 3. A new address from the application.
    if (auto response = co_await resolveAndResend(std::move(request), std::move(client)))
        co_return std::move(*response);
    // 4.
    throw failure;
}

QCoro::Task<std::optional<PanelResponse>>
PanelHttp::resolveAndResend(PanelRequest request, std::shared_ptr<PanelHttpClient> client)
{
    if (!m_baseUrlResolver)
        co_return std::nullopt;
    if (m_lastBaseUrlResolveAt && m_clock() - *m_lastBaseUrlResolveAt < m_timings.resolveSpacing)
        co_return std::nullopt;
    if (m_resolvingBaseUrl)
        co_return std::nullopt;

    m_resolvingBaseUrl = true;
    std::optional<QString> address;
    bool resolverFailed = false;
    try {
        auto resolver = m_baseUrlResolver;
        address = co_await resolver();
    } catch (...) {
        resolverFailed = true;
    }
    if (resolverFailed) {
        m_resolvingBaseUrl = false;
        co_return std::nullopt;
    }
    m_lastBaseUrlResolveAt = m_clock();

    if (!address || address->isEmpty()) {
        m_resolvingBaseUrl = false;
        co_return std::nullopt;
    }
    // The token goes to whatever address is used, so only a protected one is taken.
    if (!isAcceptableBaseUrl(*address)) {
        qCWarning(lcPanel) << "ignored a refreshed panel address that is neither https nor local";
        m_resolvingBaseUrl = false;
        co_return std::nullopt;
    }

    std::optional<PanelResponse> response;
    try {
        co_await PanelStorage::instance().setBaseUrl(*address);
        resetClient();
        request.baseUrl = *address;
        qCInfo(lcPanel) << "panel address refreshed; sending the request again";
        response = co_await client->fetch(std::move(request));
    } catch (...) {
        // The caller receives the original failure, not the resend's.
    }
    m_resolvingBaseUrl = false;
    co_return response;
}
