#pragma once

#include "enum/enums.h"
#include "models/access_control.h"
#include "models/record/record_header.h"

#include <QString>

// Settings of the mobile VPN service, smart auto-stop and two host-mapping switches; the
// object travels to the core inside the core state.
struct VpnProps {
    bool enable = true;
    bool systemProxy = false;
    bool ipv6 = false;
    bool allowBypass = false;
    RouteMode routeMode = RouteMode::config;
    bool dozeSuspend = true;
    bool smartAutoStop = false;
    QString smartAutoStopNetworks; // at most two addresses or CIDR ranges, comma separated
    bool storeFix = false;
    bool networkFix = false;
    bool fcmOptimization = false;
    bool quickResponse = false; // never on together with smartAutoStop after a safe read
    AccessControl accessControl;

    bool operator==(const VpnProps &) const = default;
    QString toString() const;

    // Null gives the default record; a record with both smart auto-stop and quick response
    // on comes back with quick response off. Other failures pass on.
    static VpnProps safeFromJson(const Json &json);
};

TAVRIX_RECORD_JSON(VpnProps);
