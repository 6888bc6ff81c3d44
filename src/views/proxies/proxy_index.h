#pragma once

#include "models/app_state.h"
#include "models/group.h"
#include "models/ordered_map.h"
#include "models/proxy_card_state.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// A snapshot of every group the core reports, with the current profile's choices and the
// test URL settings, indexed by group name, so that a card's facts (the proxy it finally
// stands for, its description, its delay) are found without walking the group list.
class ProxyIndex {
public:
    struct TestUrls {
        bool overrideTestUrl = false;
        QString appTestUrl;
    };

    void reset(std::vector<Group> groups, OrderedMap<QString> selectedMap, TestUrls urls);

    const std::vector<Group> &groups() const { return m_groups; }
    const OrderedMap<QString> &selectedMap() const { return m_selectedMap; }
    const Group *group(const QString &name) const;
    // The choice shown for a group ("" when there is none or no such group).
    QString selectedName(const QString &groupName) const;
    // The stored pick of a group, none when the profile has none.
    std::optional<QString> storedPick(const QString &groupName) const;
    // The proxy a member finally stands for through nested groups, with the test URL of the
    // innermost group passed through.
    ProxyCardState cardState(const QString &proxyName) const;
    // "Selector(HK 1)" for a member that is a group itself ("*" when it has no choice),
    // else the member's type.
    QString desc(const Proxy &proxy) const;
    // The delay a card shows for a member of a group with `groupTestUrl`.
    std::optional<int> delay(const QString &proxyName, const std::optional<QString> &groupTestUrl,
                             const DelayMap &delays) const;
    // The URL a test uses: the given one unless it is empty or the setting overrides it.
    QString realTestUrl(const std::optional<QString> &url) const;

private:
    std::vector<Group> m_groups;
    OrderedMap<QString> m_selectedMap;
    TestUrls m_urls;
    QHash<QString, int> m_byName;
};
