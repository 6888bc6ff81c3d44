#pragma once

#include <QNetworkProxyFactory>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The process-wide proxy choice of the application's own HTTP traffic: loopback hosts always
// go direct; other hosts go through the core's mixed port while the core runs, else direct.
// The choice is made per request from the state at that moment. Clients that follow the
// process policy (HttpClient::ProxyChoice::ProcessPolicy) use it once installed.
class AppProxyPolicy : public QNetworkProxyFactory {
public:
    // The core's mixed port while it runs, nothing while it is stopped.
    using RunningMixedPort = std::function<std::optional<int>()>;

    explicit AppProxyPolicy(RunningMixedPort runningMixedPort);

    // "DIRECT" or "PROXY localhost:<port>".
    static QString choiceFor(const QUrl &url, std::optional<int> mixedPort);
    static bool isLoopbackHost(const QString &host);

    // Makes the policy the application's proxy factory (Qt takes ownership).
    static void install(RunningMixedPort runningMixedPort);

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

private:
    RunningMixedPort m_runningMixedPort;
};
