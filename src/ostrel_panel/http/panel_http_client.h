#pragma once

#include "ostrel_panel/http/panel_http_exception.h"
#include "ostrel_panel/http/panel_http_timeouts.h"
#include "ostrel_panel/http/panel_network_policy.h"
#include "ostrel_panel/http/panel_request.h"
#include "ostrel_panel/http/panel_response.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class PanelHttpInterceptor;
class QNetworkAccessManager;

// One HTTP client of the panel over its own QNetworkAccessManager. Replies of a JSON
// content type are decoded; a status outside 200 to 299 fails the request with a
// PanelHttpException that carries the reply. Certificates are always verified.
class PanelHttpClient : public std::enable_shared_from_this<PanelHttpClient> {
public:
    struct Options {
        QString baseUrl;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Given to every request that brings no time limits of its own.
        std::optional<PanelHttpTimeouts> timeouts;
        // A direct client never goes through a proxy, whatever the policy says.
        bool direct = false;
        PanelNetworkPolicy policy;
    };

    // A reply body past this size is dropped with an error.
    static constexpr qint64 kMaxReplyBytes = qint64{8} * 1024 * 1024;

    explicit PanelHttpClient(Options options, PanelHttpInterceptor *interceptor = nullptr);
    ~PanelHttpClient();

    PanelHttpClient(const PanelHttpClient &) = delete;
    PanelHttpClient &operator=(const PanelHttpClient &) = delete;

    const Options &options() const { return m_options; }

    // Runs the request hook, sends, and hands a failure to the error hook.
    QCoro::Task<PanelResponse> fetch(PanelRequest request);

    QCoro::Task<PanelResponse> get(const QString &path, QList<QPair<QString, QString>> query = {});
    QCoro::Task<PanelResponse> post(const QString &path, nlohmann::ordered_json body);

private:
    PanelRequest withDefaults(PanelRequest request) const;
    QCoro::Task<PanelResponse> send(PanelRequest request);

    Options m_options;
    PanelHttpInterceptor *m_interceptor = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
