#include "proxy/serial_proxy_platform.h"

SerialProxyPlatform::SerialProxyPlatform(ProxyPlatform &inner)
    : m_inner(inner)
{
}

QCoro::Task<bool> SerialProxyPlatform::startProxy(int port, QStringList bypassDomains)
{
    const AsyncLock::Guard guard = co_await m_lock.lock();
    co_return co_await m_inner.startProxy(port, std::move(bypassDomains));
}

QCoro::Task<bool> SerialProxyPlatform::stopProxy()
{
    const AsyncLock::Guard guard = co_await m_lock.lock();
    co_return co_await m_inner.stopProxy();
}
