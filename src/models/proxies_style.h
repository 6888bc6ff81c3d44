#pragma once

#include "enum/enums.h"
#include "models/ordered_map.h"
#include "models/record/record_header.h"

#include <QString>

#include <optional>

// How the proxies page shows groups and proxies, and how many delay tests run at once.
struct ProxiesStyle {
    ProxiesType type = ProxiesType::tab;
    ProxiesSortType sortType = ProxiesSortType::none;
    ProxiesLayout layout = ProxiesLayout::standard;
    ProxiesIconStyle iconStyle = ProxiesIconStyle::none;
    ProxyCardType cardType = ProxyCardType::shrink;
    DelayAnimationType delayAnimation = DelayAnimationType::none;
    // A regular expression per entry; the first one, in map order, that matches a group's
    // name gives the group's icon. An expression that does not compile matches nothing.
    OrderedMap<QString> iconMap;
    int concurrencyLimit = 16;

    bool operator==(const ProxiesStyle &) const = default;
    QString toString() const;

    // The icon of a group by `iconMap`, if any entry matches.
    std::optional<QString> iconFor(const QString &groupName) const;
};

TAVRIX_RECORD_JSON(ProxiesStyle);
