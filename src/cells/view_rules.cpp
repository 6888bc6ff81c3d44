/*
 * Works out what the screens and the tray display from plain inputs: the visible proxy groups, the
 * proxy a name resolves to, its delay and description, the column count, the dashboard cards and
 * the colours. The functions hold no state of their own; the view-state cells call them again when
 * an input changes. proxyCardState is the centre of the proxy part: it follows selections from
 * group to group, delay looks up the proxy it ends at, and proxyDesc prints that proxy's name.
 */
#include "cells/view_rules.h"

#include <algorithm>
#include <cmath>

namespace ViewRules {

namespace {
const QString kGlobal = QStringLiteral("GLOBAL");
}

GroupsState currentGroups(const std::vector<Group> &groups, Mode mode)
{
    GroupsState out;
    switch (mode) {
    case Mode::direct:
        break;
    case Mode::global:
        out.value.reserve(groups.size());
        // Two passes instead of a sort keep the other groups in their given order: A, GLOBAL, B
        // becomes GLOBAL, A, B. Hidden groups are included in this mode.
        for (const Group &group : groups) {
            if (group.name == kGlobal)
                out.value.push_back(group);
        }
        for (const Group &group : groups) {
            if (group.name != kGlobal)
                out.value.push_back(group);
        }
        break;
    case Mode::rule:
        for (const Group &group : groups) {
            if (group.hidden == false && group.name != kGlobal)
                out.value.push_back(group);
        }
        break;
    }
    return out;
}

GroupsState filterGroups(const GroupsState &groups, const QString &query)
{
    // An empty query also returns groups that have no members, which a non-empty query would drop.
    if (query.isEmpty())
        return groups;
    const QString needle = query.toLower();
    GroupsState out;
    for (const Group &group : groups.value) {
        Group kept = group;
        // The copy keeps the group's other fields and only the member list is rebuilt, in its
        // original order. The group's own name is not matched against the query.
        kept.all.clear();
        for (const Proxy &proxy : group.all) {
            if (proxy.name.toLower().contains(needle))
                kept.all.push_back(proxy);
        }
        if (!kept.all.empty())
            out.value.push_back(std::move(kept));
    }
    return out;
}

int proxiesColumns(double viewWidth, ProxiesLayout layout)
{
    const double raw = std::ceil(viewWidth / 300);
    // The finite test has to come before the cast, because converting NaN or infinity to int is
    // undefined. A width of 900 gives 3 and 901 gives 4; a width of 0 is raised to 2, from which
    // loose makes 1 and tight 3.
    const int base = std::isfinite(raw) ? std::max(2, static_cast<int>(raw)) : 2;
    switch (layout) {
    case ProxiesLayout::loose:
        return base - 1;
    case ProxiesLayout::tight:
        return base + 1;
    case ProxiesLayout::standard:
        break;
    }
    return base;
}

std::optional<QString> selectedProxyName(const std::vector<Group> &groups,
                                         const OrderedMap<QString> &selectedMap,
                                         const QString &groupName)
{
    const Group *group = findGroup(groups, groupName);
    if (!group)
        return std::nullopt;
    return group->currentSelectedName(selectedMap.value(groupName));
}

ProxyCardState proxyCardState(const std::vector<Group> &groups,
                              const OrderedMap<QString> &selectedMap, const QString &proxyName)
{
    ProxyCardState state{proxyName, std::nullopt};
    // The core's groups have no cycles; the bound only guards against a malformed report.
    for (std::size_t depth = 0; depth <= groups.size(); ++depth) {
        // Later names are known to be non-empty, so this ends the walk just for an empty starting
        // name.
        if (state.proxyName.isEmpty())
            break;
        const Group *group = findGroup(groups, state.proxyName);
        if (!group)
            break;
        const QString selected = group->currentSelectedName(selectedMap.value(group->name));
        // A group with no selection ends the walk at itself, still paired with the URL of the
        // group before it.
        if (selected.isEmpty())
            break;
        // With A selecting B and B selecting HK 1, the passes give B with A's URL, then HK 1 with
        // B's URL, and the third stops because no group is called HK 1. A starting name that is no
        // group comes back unchanged and without a URL.
        state = ProxyCardState{selected, group->testUrl};
    }
    return state;
}

QString realTestUrl(bool overrideTestUrl, const QString &appTestUrl,
                    const std::optional<QString> &url)
{
    if (!overrideTestUrl && url && !url->isEmpty())
        return *url;
    return appTestUrl;
}

std::optional<int> delay(const ProxyCardState &card, bool overrideTestUrl,
                         const QString &appTestUrl, const std::optional<QString> &url,
                         const DelayMap &delays)
{
    const QString wanted =
        card.testUrl && !card.testUrl->isEmpty() ? *card.testUrl : url.value_or(QString());
    // An empty `wanted` ends up as the application's URL, and overriding discards the card's own
    // URL as well.
    const QString used = realTestUrl(overrideTestUrl, appTestUrl, wanted);
    const auto forUrl = delays.find(used);
    if (forUrl == delays.end())
        return std::nullopt;
    const auto found = forUrl->second.find(card.proxyName);
    if (found == forUrl->second.end())
        return std::nullopt;
    return found->second;
}

QString proxyDesc(const std::vector<Group> &groups, const OrderedMap<QString> &selectedMap,
                  const Proxy &proxy)
{
    // A type name alone is not enough: the member must also be found among the groups, since its
    // selection is read from there.
    const bool isGroupType = enumTryFromName<GroupType>(proxy.type.toStdString()).has_value();
    if (!isGroupType || !findGroup(groups, proxy.name))
        return proxy.type;
    const QString inner = proxyCardState(groups, selectedMap, proxy.name).proxyName;
    return proxy.type + QLatin1Char('(') + (inner.isEmpty() ? QStringLiteral("*") : inner) +
           QLatin1Char(')');
}

std::vector<DashboardWidget> dashboardWidgets(const std::vector<DashboardWidget> &stored)
{
    std::vector<DashboardWidget> out = stored;
    if (std::ranges::find(out, DashboardWidget::startButton) == out.end())
        out.push_back(DashboardWidget::startButton);
    return out;
}

Brightness brightness(ThemeMode mode, Brightness platform)
{
    // The platform's brightness counts only in system mode.
    switch (mode) {
    case ThemeMode::light:
        return Brightness::light;
    case ThemeMode::dark:
        return Brightness::dark;
    case ThemeMode::system:
        break;
    }
    return platform;
}

std::uint32_t schemeSeed(std::optional<std::uint32_t> color, bool ignoreConfig,
                         std::optional<std::int64_t> primaryColor,
                         std::optional<std::uint32_t> palette, std::uint32_t accent)
{
    if (color)
        return *color;
    // `ignoreConfig` skips just the stored colour; palette and accent still apply. The mask keeps
    // the low 32 bits, so 0x1FF112233 gives 0xFF112233.
    if (!ignoreConfig && primaryColor)
        return static_cast<std::uint32_t>(*primaryColor & 0xFFFFFFFF);
    if (palette)
        return *palette;
    return accent;
}

} // namespace ViewRules
