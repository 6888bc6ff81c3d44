#include "proxy/serial_proxy_platform.h"

SerialProxyPlatform::SerialProxyPlatform(ProxyPlatform &inner)
    : m_inner(inner)
{
}

// A guard that holds nothing: this platform was taken down while the call waited its turn.
QCoro::Task<bool> SerialProxyPlatform::startProxy(int port, QStringList bypassDomains)
{
    const AsyncLock::Guard guard = co_await m_lock.lock();
    if (!guard.holdsLock())
        co_return false;
    co_return co_await m_inner.startProxy(port, std::move(bypassDomains));
}

QCoro::Task<bool> SerialProxyPlatform::stopProxy()
{
    const AsyncLock::Guard guard = co_await m_lock.lock();
    if (!guard.holdsLock())
        co_return false;
    co_return co_await m_inner.stopProxy();
}
