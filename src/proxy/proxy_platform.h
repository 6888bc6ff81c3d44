#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

// The system-proxy plug-in as the application control sees it.
class ProxyPlatform {
public:
    virtual ~ProxyPlatform() = default;

    // Points every enabled network service at 127.0.0.1:port for web, secure web and
    // SOCKS traffic. True when every command ran and succeeded.
    virtual QCoro::Task<bool> startProxy(int port, QStringList bypassDomains) = 0;

    // Switches those proxies (and the automatic configuration) off again.
    virtual QCoro::Task<bool> stopProxy() = 0;
};
