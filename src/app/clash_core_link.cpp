/*
 * Passes the screens' calls straight to the application's core link, held by reference, and adds
 * no state, caching or error handling of its own. Most methods hand back the core's own task, so
 * awaiting it awaits the core directly.
 */
#include "app/clash_core_link.h"

#include "clash/clash_core.h"

ClashCoreLink::ClashCoreLink(ClashCore &core)
    : m_core(core)
{
}

QCoro::Task<std::vector<TrackerInfo>> ClashCoreLink::getConnections()
{
    return m_core.getConnections();
}

void ClashCoreLink::closeConnection(const QString &id)
{
    m_core.closeConnection(id);
}

void ClashCoreLink::closeConnections()
{
    m_core.closeConnections();
}

QCoro::Task<> ClashCoreLink::flushFakeIp()
{
    return m_core.flushFakeIP();
}

QCoro::Task<> ClashCoreLink::flushDnsCache()
{
    return m_core.flushDnsCache();
}

QCoro::Task<qint64> ClashCoreLink::getMemory()
{
    return m_core.getMemory();
}

QCoro::Task<> ClashCoreLink::requestGc()
{
    return m_core.requestGc();
}

QString ClashCoreLink::homeDir() const
{
    return m_core.homeDir();
}

QCoro::Task<QString> ClashCoreLink::updateGeoData(UpdateGeoDataParams params)
{
    // Being a coroutine, this keeps `params` in its own frame until the core's call has finished.
    co_return co_await m_core.updateGeoData(params);
}
