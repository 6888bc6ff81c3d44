/*
 * Answers questions about groups, selections and delays from the present values of the cells,
 * holding only references to them. The rules themselves lie in ViewRules and ProxySorter; the
 * methods here gather the inputs. Sorting by delay takes the longest path: getSortProxies calls
 * sortOfDelay, which asks getDelay for each name, which first resolves the name through
 * getProxyCardState. Nothing is cached here, so a later call sees later values.
 */
#include "controller/proxy_queries.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_rules.h"
#include "cells/view_state.h"
#include "controller/proxy_sorter.h"

ProxyQueries::ProxyQueries(AppStateCells &app, ConfigCells &config, ViewState &view)
    : m_app(app)
    , m_config(config)
    , m_view(view)
{
}

std::vector<Group> ProxyQueries::getCurrentGroups() const
{
    return m_view.currentGroupsState()->value().value;
}

std::optional<QString> ProxyQueries::getCurrentGroupName() const
{
    const std::optional<Profile> &profile = m_view.currentProfile()->value();
    // Empty both without a current profile and when the profile names no group.
    return profile ? profile->currentGroupName : std::nullopt;
}

std::optional<QString> ProxyQueries::getSelectedProxyName(const QString &groupName) const
{
    return ViewRules::selectedProxyName(m_app.groups()->value(), m_view.selectedMap()->value(),
                                        groupName);
}

ProxyCardState ProxyQueries::getProxyCardState(const QString &proxyName) const
{
    return ViewRules::proxyCardState(m_app.groups()->value(), m_view.selectedMap()->value(),
                                     proxyName);
}

QString ProxyQueries::getRealTestUrl(const std::optional<QString> &testUrl) const
{
    return ViewRules::realTestUrl(m_config.overrideTestUrl()->value(),
                                  m_config.appSetting()->value().testUrl, testUrl);
}

int ProxyQueries::getProxiesColumns() const
{
    return m_view.proxiesColumns()->value();
}

std::optional<int> ProxyQueries::getDelay(const QString &proxyName,
                                          const std::optional<QString> &testUrl) const
{
    // The delay is looked up for the card state, not the bare name, so a member that is itself a
    // group is judged by the proxy it stands for.
    return ViewRules::delay(getProxyCardState(proxyName), m_config.overrideTestUrl()->value(),
                            m_config.appSetting()->value().testUrl, testUrl,
                            m_app.delayDataSource()->value());
}

std::vector<Proxy> ProxyQueries::getSortProxies(const std::vector<Proxy> &proxies,
                                                ProxiesSortType sortType,
                                                const std::optional<QString> &testUrl) const
{
    switch (sortType) {
    case ProxiesSortType::none:
        // Leaves the switch and returns the proxies in the order given.
        break;
    case ProxiesSortType::delay:
        return sortOfDelay(proxies, testUrl);
    case ProxiesSortType::name:
        return sortOfName(proxies);
    }
    return proxies;
}

std::vector<Proxy> ProxyQueries::sortOfName(const std::vector<Proxy> &proxies) const
{
    return ProxySorter::byName(proxies);
}

std::vector<Proxy> ProxyQueries::sortOfDelay(const std::vector<Proxy> &proxies,
                                             const std::optional<QString> &testUrl) const
{
    // byDelay calls this only before it returns, so the captured reference to testUrl stays valid.
    return ProxySorter::byDelay(
        proxies, [this, &testUrl](const QString &name) { return getDelay(name, testUrl); });
}
