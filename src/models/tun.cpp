#include "models/tun.h"

#include "models/record_string.h"

QString Tun::toString() const
{
    return RecordString("Tun")
        .field("enable", enable)
        .field("device", device)
        .field("autoRoute", autoRoute)
        .field("stack", stack)
        .field("dnsHijack", dnsHijack)
        .field("routeAddress", routeAddress)
        .field("disableIcmpForwarding", disableIcmpForwarding)
        .field("mtu", mtu)
        .str();
}

Json toJson(const Tun &tun)
{
    return JsonObjectWriter(8)
        .field("enable", tun.enable)
        .field("device", writeValue(tun.device))
        .field("auto-route", tun.autoRoute)
        .field("stack", writeValue(tun.stack))
        .field("dns-hijack", writeValue(tun.dnsHijack))
        .field("route-address", writeValue(tun.routeAddress))
        .field("disable-icmp-forwarding", tun.disableIcmpForwarding)
        .field("mtu", tun.mtu)
        .take();
}

template <> Tun fromJson<Tun>(const Json &json)
{
    requireObject(json);
    const Tun d;
    Tun t;
    t.enable = readField(json, "enable", d.enable);
    t.device = readField(json, "device", d.device);
    t.autoRoute = readField(json, "auto-route", d.autoRoute);
    t.stack = readField(json, "stack", d.stack);
    t.dnsHijack = readField(json, "dns-hijack", d.dnsHijack);
    t.routeAddress = readField(json, "route-address", d.routeAddress);
    t.disableIcmpForwarding = readField(json, "disable-icmp-forwarding", d.disableIcmpForwarding);
    t.mtu = readField(json, "mtu", d.mtu);
    return t;
}

Tun getRealTun(const Tun &tun, RouteMode, const std::optional<QString> &,
               const std::optional<QString> &)
{
    Tun real = tun;
    real.autoRoute = true;
    real.routeAddress.clear();
    return real;
}
