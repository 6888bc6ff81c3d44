/*
 * Answers questions about one snapshot of groups, stored picks and test URL settings, which
 * reset() replaces as a whole. A name leads through m_byName to a position in m_groups.
 * cardState() repeats that lookup to follow nested groups, and desc() and delay() start from its
 * result.
 */
#include "views/proxies/proxy_index.h"

#include "cells/view_rules.h"

void ProxyIndex::reset(std::vector<Group> groups, OrderedMap<QString> selectedMap, TestUrls urls)
{
    m_groups = std::move(groups);
    m_selectedMap = std::move(selectedMap);
    m_urls = std::move(urls);
    // The index holds positions in m_groups, so it has to be rebuilt with it; pointers handed out
    // by group() before this call no longer hold.
    m_byName.clear();
    m_byName.reserve(static_cast<qsizetype>(m_groups.size()));
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        // The first group of a name wins, as findGroup has it.
        if (!m_byName.contains(m_groups[i].name))
            m_byName.insert(m_groups[i].name, static_cast<int>(i));
    }
}

const Group *ProxyIndex::group(const QString &name) const
{
    const auto found = m_byName.constFind(name);
    return found == m_byName.cend() ? nullptr : &m_groups[static_cast<std::size_t>(*found)];
}

QString ProxyIndex::selectedName(const QString &groupName) const
{
    const Group *found = group(groupName);
    return found ? found->currentSelectedName(m_selectedMap.value(groupName)) : QString();
}

std::optional<QString> ProxyIndex::storedPick(const QString &groupName) const
{
    if (const QString *pick = m_selectedMap.find(groupName))
        return *pick;
    return std::nullopt;
}

ProxyCardState ProxyIndex::cardState(const QString &proxyName) const
{
    ProxyCardState state{proxyName, std::nullopt};
    // The core's groups have no cycles; the bound only guards against a malformed report.
    for (std::size_t depth = 0; depth <= m_groups.size(); ++depth) {
        if (state.proxyName.isEmpty())
            break;
        const Group *inner = group(state.proxyName);
        // A name that is no group is a plain proxy, where the walk ends.
        if (!inner)
            break;
        const QString selected = inner->currentSelectedName(m_selectedMap.value(inner->name));
        if (selected.isEmpty())
            break;
        // Name and URL move on together: if A selects B and B selects HK 1, the state goes from A
        // to B with A's URL, then to HK 1 with B's.
        state = ProxyCardState{selected, inner->testUrl};
    }
    return state;
}

QString ProxyIndex::desc(const Proxy &proxy) const
{
    // Both must hold for the nested form: the name is a known group and the type is a group type.
    if (!group(proxy.name) || !enumTryFromName<GroupType>(proxy.type.toStdString()))
        return proxy.type;
    const QString inner = cardState(proxy.name).proxyName;
    return proxy.type + QLatin1Char('(') + (inner.isEmpty() ? QStringLiteral("*") : inner) +
           QLatin1Char(')');
}

std::optional<int> ProxyIndex::delay(const QString &proxyName,
                                     const std::optional<QString> &groupTestUrl,
                                     const DelayMap &delays) const
{
    return ViewRules::delay(cardState(proxyName), m_urls.overrideTestUrl, m_urls.appTestUrl,
                            groupTestUrl, delays);
}

QString ProxyIndex::realTestUrl(const std::optional<QString> &url) const
{
    return ViewRules::realTestUrl(m_urls.overrideTestUrl, m_urls.appTestUrl, url);
}
