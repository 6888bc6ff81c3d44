#pragma once

#include "views/proxies/proxies_list_layout.h"
#include "views/proxies/proxy_card_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The proxies screen's own enumerations as named QML enums, with the values of the C++ ones:
// the kind role of the list layout's items and the delayKind role of a card.

namespace QmlProxyListItemKind {
Q_NAMESPACE
QML_NAMED_ELEMENT(ProxyListItemKind)
enum class ProxyListItemKind {
    Header = static_cast<int>(ProxiesListLayout::ItemKind::header),
    Gap = static_cast<int>(ProxiesListLayout::ItemKind::gap),
    Row = static_cast<int>(ProxiesListLayout::ItemKind::row),
};
Q_ENUM_NS(ProxyListItemKind)
} // namespace QmlProxyListItemKind

namespace QmlProxyDelayKind {
Q_NAMESPACE
QML_NAMED_ELEMENT(ProxyDelayKind)
enum class ProxyDelayKind {
    Untested = static_cast<int>(ProxyCardRules::DelayKind::untested),
    Running = static_cast<int>(ProxyCardRules::DelayKind::running),
    Measured = static_cast<int>(ProxyCardRules::DelayKind::measured),
    Failed = static_cast<int>(ProxyCardRules::DelayKind::failed),
};
Q_ENUM_NS(ProxyDelayKind)
} // namespace QmlProxyDelayKind
