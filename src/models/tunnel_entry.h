#pragma once

#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

#include <optional>

// A user-defined port forwarding through the core, stored in camel case.
struct TunnelEntry {
    QString id;
    std::optional<QStringList> network;
    std::optional<QString> address;
    std::optional<QString> target;
    std::optional<QString> proxyName;

    bool operator==(const TunnelEntry &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(TunnelEntry);

// The core's form: only the fields that are set and not empty, without the id, the proxy
// name under "proxy".
Json toClashJson(const TunnelEntry &entry);
// One-line summary: "tcp/udp, 127.0.0.1:6553, 114.114.114.114:53, Proxy".
QString displayValue(const TunnelEntry &entry);
