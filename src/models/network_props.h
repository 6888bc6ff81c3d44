#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

// Patterns that bypass the system proxy on a new installation ("172.2*" is one pattern).
QStringList defaultBypassDomain();

// The system proxy, its bypass list, the route mode and the TUN-time system DNS switch.
struct NetworkProps {
    bool systemProxy = false;
    QStringList bypassDomain = defaultBypassDomain();
    RouteMode routeMode = RouteMode::config;
    bool autoSetSystemDns = true;

    bool operator==(const NetworkProps &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(NetworkProps);
