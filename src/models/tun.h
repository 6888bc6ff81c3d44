#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

#include <optional>

// TUN-mode settings of the core-configuration overrides, in the core's kebab-case keys.
struct Tun {
    bool enable = false;
    QString device = QStringLiteral("Tavrix");
    bool autoRoute = false;
    TunStack stack = TunStack::system;
    QStringList dnsHijack{QStringLiteral("any:53")};
    QStringList routeAddress;
    bool disableIcmpForwarding = true;
    int mtu = 4064;

    bool operator==(const Tun &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Tun);

// What the core receives instead of the stored value: the core always routes by itself and
// takes no route addresses from here. The route mode and the fake-IP ranges are accepted
// for the callers' sake and change nothing.
Tun getRealTun(const Tun &tun, RouteMode routeMode, const std::optional<QString> &fakeIpRange,
               const std::optional<QString> &fakeIpRangeV6);
