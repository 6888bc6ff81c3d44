/*
 * Turns changes of the proxy state into runs of the system tools through a one-slot queue:
 * onState() overwrites m_pending and a single drain() coroutine empties it, so states A, B and C
 * arriving during A's run lead to A and then C.
 */
#include "manager/proxy_manager.h"

#include "common/async/detached_task.h"
#include "proxy/proxy_platform.h"

ProxyManager::ProxyManager(DerivedCell<ProxyState> &proxyState, ProxyPlatform *proxy,
                           QObject *parent)
    : QObject(parent)
    , m_cell(proxyState)
    , m_proxy(proxy)
{
    connect(&m_cell, &StateCell::valueChanged, this, [this] { onState(m_cell.value()); });
    onState(m_cell.value());
}

void ProxyManager::onState(const ProxyState &state)
{
    if (m_previous && *m_previous == state)
        return;
    m_previous = state;
    if (!m_proxy)
        return;
    m_pending = state;
    if (!m_running)
        startDetached(drain(), QStringLiteral("[SystemProxy]"));
}

QCoro::Task<> ProxyManager::drain()
{
    QPointer<ProxyManager> self(this);
    m_running = true;
    while (self && m_pending) {
        // The slot is emptied before the await, so a state that arrives during the run refills it
        // and the loop goes round again.
        const ProxyState state = *std::exchange(m_pending, std::nullopt);
        // The result is not used: the tools log their own failures.
        if (state.isStart && state.systemProxy)
            co_await m_proxy->startProxy(state.port, state.bassDomain);
        else
            co_await m_proxy->stopProxy();
        if (self)
            emit applied(state);
    }
    if (self)
        m_running = false;
}
