/*
 * Value snapshot for the tab layout. Equality is defaulted and covers a new field by itself, while
 * toString lists its fields by hand and has to be extended with them.
 */
#pragma once

#include "enum/enums.h"
#include "models/group.h"
#include "models/record_string.h"

#include <QString>

#include <optional>
#include <vector>

// The proxies page in tab layout.
struct ProxiesTabState {
    std::vector<Group> groups;
    // No value and an empty name are different states and compare unequal, so clear it with
    // reset() rather than by assigning an empty text.
    std::optional<QString> currentGroupName;
    ProxiesSortType proxiesSortType = ProxiesSortType::none;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    int sortNum = 0;
    int columns = 2;

    bool operator==(const ProxiesTabState &) const = default;
    QString toString() const
    {
        return RecordString("ProxiesTabState")
            .field("groups", groups)
            .field("currentGroupName", currentGroupName)
            .field("proxiesSortType", proxiesSortType)
            .field("proxyCardType", proxyCardType)
            .field("sortNum", sortNum)
            .field("columns", columns)
            .str();
    }
};
