/*
 * Decides for each network query whether it goes direct or through the local mixed port. install()
 * hands Qt a factory holding the port callback, and Qt then calls queryProxy(), which asks that
 * callback anew.
 */
#include "common/net/app_proxy_policy.h"

#include <QHostAddress>
#include <QNetworkProxy>

AppProxyPolicy::AppProxyPolicy(RunningMixedPort runningMixedPort)
    : m_runningMixedPort(std::move(runningMixedPort))
{
}

bool AppProxyPolicy::isLoopbackHost(const QString &host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
           host == QLatin1String("::1") || host == QLatin1String("[::1]");
}

QString AppProxyPolicy::choiceFor(const QUrl &url, std::optional<int> mixedPort)
{
    if (isLoopbackHost(url.host()) || !mixedPort)
        return QStringLiteral("DIRECT");
    return QStringLiteral("PROXY localhost:") + QString::number(*mixedPort);
}

void AppProxyPolicy::install(RunningMixedPort runningMixedPort)
{
    // Qt deletes the factory it replaces, so no pointer to an earlier one may be kept.
    QNetworkProxyFactory::setApplicationProxyFactory(
        new AppProxyPolicy(std::move(runningMixedPort)));
}

QList<QNetworkProxy> AppProxyPolicy::queryProxy(const QNetworkProxyQuery &query)
{
    const std::optional<int> port = m_runningMixedPort ? m_runningMixedPort() : std::nullopt;
    // A query may carry a URL or just a peer host name, so both are checked.
    if (isLoopbackHost(query.url().host()) || isLoopbackHost(query.peerHostName()) || !port)
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("localhost"),
                          static_cast<quint16>(*port))};
}
