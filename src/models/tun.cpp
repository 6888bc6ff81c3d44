/*
 * Maps the TUN settings to their kebab-case keys and derives the variant meant for the core.
 */
#include "models/tun.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kTunFields[] = {
    TAVRIX_FIELD(Tun, enable, "enable"),
    TAVRIX_FIELD(Tun, device, "device"),
    TAVRIX_FIELD(Tun, autoRoute, "auto-route"),
    TAVRIX_FIELD(Tun, stack, "stack"),
    TAVRIX_FIELD(Tun, dnsHijack, "dns-hijack"),
    TAVRIX_FIELD(Tun, routeAddress, "route-address"),
    TAVRIX_FIELD(Tun, disableIcmpForwarding, "disable-icmp-forwarding"),
    TAVRIX_FIELD(Tun, mtu, "mtu"),
};
constexpr record::Table kTunTable{"Tun", kTunFields};

TAVRIX_RECORD_DEFINE(Tun, kTunTable)

Tun getRealTun(const Tun &tun, RouteMode, const std::optional<QString> &,
               const std::optional<QString> &)
{
    // Works on a copy, so the stored settings keep their own autoRoute and routeAddress; the other
    // fields, such as mtu and stack, pass through as stored.
    Tun real = tun;
    real.autoRoute = true;
    real.routeAddress.clear();
    return real;
}
