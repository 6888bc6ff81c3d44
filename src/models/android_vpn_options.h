/*
 * Holds the VPN options as one plain value that is compared member by member and has a JSON form.
 */
#pragma once

#include "models/access_control.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

#include <optional>

// The VPN options the core library gives on the native-library path (Android only).
struct AndroidVpnOptions {
    bool enable = false;
    int port = 0;
    std::optional<AccessControl> accessControl;
    bool allowBypass = false;
    bool systemProxy = false;
    QStringList bypassDomain;
    QString ipv4Address;
    QString ipv6Address;
    QStringList routeAddress;
    // Of the text members, this one alone starts non-empty; its key is not marked Required in the
    // field table.
    QString routeMode = QStringLiteral("config");
    QString dnsServerAddress;
    bool dozeSuspend = false;

    bool operator==(const AndroidVpnOptions &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(AndroidVpnOptions);
