/*
 * Passes groups, providers and proxy choices between the core and the state cells. A debounced
 * choice goes from a per-group timer to applyChange, which tells the core and then loads the
 * groups, so that the cell comes to show the core's own choice. A load that asks for a retry comes
 * back through a single-shot timer and the debouncer. Single provider and delay entries are
 * replaced by name within their cells.
 */
#include "controller/proxy_groups.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "clash/clash_core.h"
#include "common/async/debouncer.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "controller/group_loader.h"
#include "models/change_proxy_params.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

ProxyGroups::ProxyGroups(Services services, Seams seams, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_seams(std::move(seams))
{
}

ProxyGroups::~ProxyGroups() = default;

QCoro::Task<> ProxyGroups::updateGroups()
{
    QPointer<ProxyGroups> self(this);
    const GroupLoader::Outcome outcome =
        co_await GroupLoader::load(m_services.core, *m_services.app.groups());
    if (self && outcome == GroupLoader::Outcome::Retry)
        scheduleGroupsRetry();
}

void ProxyGroups::updateGroupsDebounce()
{
    // Calls share the updateGroups tag, so a burst ends in one load; the guard covers this object
    // being destroyed before then.
    m_services.debouncer.call(
        FunctionTag::updateGroups,
        [self = QPointer<ProxyGroups>(this)] {
            if (self)
                startDetached(self->updateGroups(), QStringLiteral("[Groups]"));
        },
        std::nullopt, this);
}

void ProxyGroups::scheduleGroupsRetry()
{
    // Bound to this object, so the call is dropped if the object is destroyed first.
    QTimer::singleShot(Timings::current().groupsRetry, this, [this] { updateGroupsDebounce(); });
}

QCoro::Task<> ProxyGroups::updateProviders()
{
    QPointer<ProxyGroups> self(this);
    std::vector<ExternalProvider> providers = co_await m_services.core.getExternalProviders();
    if (self)
        m_services.app.providers()->setValue(providers);
}

void ProxyGroups::setProvider(const std::optional<ExternalProvider> &provider)
{
    if (!provider)
        return;
    std::vector<ExternalProvider> providers = m_services.app.providers()->value();
    const auto same = std::ranges::find(providers, provider->name, &ExternalProvider::name);
    if (same == providers.end())
        return;
    *same = *provider;
    m_services.app.providers()->setValue(providers);
}

QCoro::Task<> ProxyGroups::changeProxy(const QString &groupName, const QString &proxyName)
{
    QPointer<ProxyGroups> self(this);
    const ChangeProxyParams params{groupName, proxyName};
    co_await m_services.core.changeProxy(params);
    if (!self)
        co_return;
    // Read after the await, so a setting changed while the core was working counts with its new
    // value.
    if (m_services.config.appSetting()->value().closeConnections)
        m_services.core.closeConnections();
    if (m_seams.recheckIp)
        m_seams.recheckIp();
}

void ProxyGroups::changeProxyDebounce(const QString &groupName, const QString &proxyName)
{
    // operator[] adds a null entry for a new group, and the reference lets the new timer be stored
    // in the map. Timers are children of this object and are reused.
    QTimer *&timer = m_changeTimers[groupName];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
    }
    // Removes the connection of the previous call. Without this, choosing A and then B would start
    // both changes when the timer fires.
    timer->disconnect();
    connect(timer, &QTimer::timeout, this, [this, groupName, proxyName] {
        startDetached(applyChange(groupName, proxyName), QStringLiteral("[Proxy]"));
    });
    // Starting a running timer begins the wait anew.
    timer->start(Timings::current().forTag(FunctionTag::changeProxy));
}

// Takes the names by value: changeProxy receives references, and this frame keeps them valid while
// it is suspended.
QCoro::Task<> ProxyGroups::applyChange(QString groupName, QString proxyName)
{
    QPointer<ProxyGroups> self(this);
    co_await changeProxy(groupName, proxyName);
    if (self)
        co_await updateGroups();
}

void ProxyGroups::setDelay(const Delay &delay)
{
    auto *cell = m_services.app.delayDataSource();
    const DelayMap &current = cell->value();
    if (const auto forUrl = current.find(delay.url); forUrl != current.end()) {
        const auto found = forUrl->second.find(delay.name);
        if (found != forUrl->second.end() && found->second == delay.value)
            return;
    }
    // A delay test brings thousands of results; each changes one entry of a map that can hold
    // every proxy of the profile, so it is changed where it is.
    cell->modify([&delay](DelayMap &map) { map[delay.url][delay.name] = delay.value; });
}

void ProxyGroups::addSortNum()
{
    CellOperations::increment(*m_services.app.sortNum());
}
