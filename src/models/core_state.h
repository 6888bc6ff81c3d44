#pragma once

#include "models/record/record_header.h"
#include "models/vpn_props.h"

#include <QString>
#include <QStringList>

// What the core needs to know beyond its configuration.
struct CoreState {
    VpnProps vpnProps;
    bool onlyStatisticsProxy = false;
    QString currentProfileName;
    QStringList bypassDomain;

    bool operator==(const CoreState &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(CoreState);
