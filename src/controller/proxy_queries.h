#pragma once

#include "enum/enums.h"
#include "models/group.h"
#include "models/proxy.h"
#include "models/proxy_card_state.h"

#include <QString>

#include <optional>
#include <vector>

class AppStateCells;
class ConfigCells;
class ViewState;

// What the proxies page, the delay tests and the tray read of the groups at this moment,
// and the orders of a group's proxies.
class ProxyQueries {
public:
    // Everything given must outlive this object.
    ProxyQueries(AppStateCells &app, ConfigCells &config, ViewState &view);

    // The groups shown for the current outbound mode.
    std::vector<Group> getCurrentGroups() const;
    std::optional<QString> getCurrentGroupName() const;
    // The selection shown for a group; nothing when no group has that name.
    std::optional<QString> getSelectedProxyName(const QString &groupName) const;
    // The proxy a member finally stands for through nested groups, with the test URL of the
    // last group passed through.
    ProxyCardState getProxyCardState(const QString &proxyName) const;
    // The URL a test uses: the given one unless it is empty or the setting overrides it.
    QString getRealTestUrl(const std::optional<QString> &testUrl) const;
    int getProxiesColumns() const;
    // The latest delay of a proxy card for a test URL, as the card shows it.
    std::optional<int> getDelay(const QString &proxyName,
                                const std::optional<QString> &testUrl) const;

    std::vector<Proxy> getSortProxies(const std::vector<Proxy> &proxies, ProxiesSortType sortType,
                                      const std::optional<QString> &testUrl) const;
    std::vector<Proxy> sortOfName(const std::vector<Proxy> &proxies) const;
    std::vector<Proxy> sortOfDelay(const std::vector<Proxy> &proxies,
                                   const std::optional<QString> &testUrl) const;

private:
    AppStateCells &m_app;
    ConfigCells &m_config;
    ViewState &m_view;
};
