#pragma once

#include "common/async/async_lock.h"
#include "proxy/proxy_platform.h"

// Runs the system-proxy commands of every caller one run at a time, in the order the calls
// arrive, so that a set and a removal never interleave their tool runs (the proxy manager and
// the exit path share the system's settings). `inner` must outlive this object and its tasks.
class SerialProxyPlatform final : public ProxyPlatform {
public:
    explicit SerialProxyPlatform(ProxyPlatform &inner);

    QCoro::Task<bool> startProxy(int port, QStringList bypassDomains) override;
    QCoro::Task<bool> stopProxy() override;

private:
    ProxyPlatform &m_inner;
    AsyncLock m_lock;
};
