#pragma once

#include "common/net/http_request.h"
#include "common/net/http_response.h"

#include <QByteArray>

#include <QCoro/QCoroTask>

#include <memory>

class QNetworkAccessManager;

// The application's small HTTP client over QNetworkAccessManager. Every request has time
// limits and may carry a cancel handle; certificates are always verified (errors are never
// ignored). A client either follows the process-wide proxy policy (the application proxy
// factory, once installed) or always goes direct.
//
// Requests keep the underlying manager alive, so a client may be dropped while its requests
// still run. Failures are thrown as HttpError; any status is returned as a response.
class HttpClient {
public:
    enum class ProxyChoice { ProcessPolicy, Direct };

    explicit HttpClient(ProxyChoice proxy = ProxyChoice::ProcessPolicy, QByteArray userAgent = {});

    ProxyChoice proxyChoice() const { return m_proxy; }
    QCoro::Task<HttpResponse> get(HttpRequest request) const;

private:
    static QCoro::Task<HttpResponse> send(std::shared_ptr<QNetworkAccessManager> manager,
                                          QByteArray userAgent, ProxyChoice proxy,
                                          HttpRequest request);

    std::shared_ptr<QNetworkAccessManager> m_manager;
    QByteArray m_userAgent;
    ProxyChoice m_proxy;
};
