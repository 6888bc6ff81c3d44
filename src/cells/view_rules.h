#pragma once

#include "enum/enums.h"
#include "models/app_state.h"
#include "models/group.h"
#include "models/groups_state.h"
#include "models/ordered_map.h"
#include "models/proxy.h"
#include "models/proxy_card_state.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The rules of the derived view state, as plain functions of their inputs.
namespace ViewRules {

// The groups the proxies page and the tray show for an outbound mode: rule mode the groups
// explicitly not hidden except GLOBAL, global mode all with GLOBAL first, direct mode none.
GroupsState currentGroups(const std::vector<Group> &groups, Mode mode);

// Each group keeps the members whose name contains `query` (case-insensitive); groups left
// empty are dropped. An empty query keeps everything.
GroupsState filterGroups(const GroupsState &groups, const QString &query);

// Proxy card columns for a view width and layout: ceil(width / 300), at least 2, one less
// when loose and one more when tight.
int proxiesColumns(double viewWidth, ProxiesLayout layout);

// The selection to show for the group called `groupName`, or nothing when no such group
// exists.
std::optional<QString> selectedProxyName(const std::vector<Group> &groups,
                                         const OrderedMap<QString> &selectedMap,
                                         const QString &groupName);

// The proxy that `proxyName` finally stands for, through nested groups, with the test URL
// of the last group passed through.
ProxyCardState proxyCardState(const std::vector<Group> &groups,
                              const OrderedMap<QString> &selectedMap, const QString &proxyName);

// The test URL to use: `url` when overriding is off and it is not empty, else the
// application's test URL.
QString realTestUrl(bool overrideTestUrl, const QString &appTestUrl,
                    const std::optional<QString> &url);

// The latest delay of a proxy card for a test URL (the card's own URL first).
std::optional<int> delay(const ProxyCardState &card, bool overrideTestUrl,
                         const QString &appTestUrl, const std::optional<QString> &url,
                         const DelayMap &delays);

// "Selector(HK 1)" for a group member that is a group itself, else its type.
QString proxyDesc(const std::vector<Group> &groups, const OrderedMap<QString> &selectedMap,
                  const Proxy &proxy);

// The stored card list with the start button appended when it is missing.
std::vector<DashboardWidget> dashboardWidgets(const std::vector<DashboardWidget> &stored);

Brightness brightness(ThemeMode mode, Brightness platform);

// The seed colour of a scheme (ARGB): the given colour; else the stored primary colour
// unless `ignoreConfig`; else the platform palette's primary; else the accent colour.
std::uint32_t schemeSeed(std::optional<std::uint32_t> color, bool ignoreConfig,
                         std::optional<std::int64_t> primaryColor,
                         std::optional<std::uint32_t> palette, std::uint32_t accent);

} // namespace ViewRules
