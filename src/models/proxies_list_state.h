/*
 * Value snapshot for the list layout. Equality is defaulted and takes in a new field by itself,
 * while toString names its fields by hand and needs a line added for each new one.
 */
#pragma once

#include "enum/enums.h"
#include "models/group.h"
#include "models/ordered_set.h"
#include "models/record_string.h"

#include <QString>

#include <vector>

// The proxies page in list layout.
struct ProxiesListState {
    std::vector<Group> groups;
    OrderedSet<QString> currentUnfoldSet;
    ProxiesSortType proxiesSortType = ProxiesSortType::none;
    // Differs from ProxiesStyle, whose cardType starts as shrink, so a state built without setting
    // this does not match a default style.
    ProxyCardType proxyCardType = ProxyCardType::expand;
    int sortNum = 0;
    int columns = 2;

    bool operator==(const ProxiesListState &) const = default;
    QString toString() const
    {
        return RecordString("ProxiesListState")
            .field("groups", groups)
            .field("currentUnfoldSet", currentUnfoldSet)
            .field("proxiesSortType", proxiesSortType)
            .field("proxyCardType", proxyCardType)
            .field("sortNum", sortNum)
            .field("columns", columns)
            .str();
    }
};
