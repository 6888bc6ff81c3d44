#include "models/android_vpn_options.h"

#include "models/record_string.h"

Json toJson(const AndroidVpnOptions &o)
{
    return Json{{"enable", o.enable},
                {"port", o.port},
                {"accessControl", writeValue(o.accessControl)},
                {"allowBypass", o.allowBypass},
                {"systemProxy", o.systemProxy},
                {"bypassDomain", writeValue(o.bypassDomain)},
                {"ipv4Address", writeValue(o.ipv4Address)},
                {"ipv6Address", writeValue(o.ipv6Address)},
                {"routeAddress", writeValue(o.routeAddress)},
                {"routeMode", writeValue(o.routeMode)},
                {"dnsServerAddress", writeValue(o.dnsServerAddress)},
                {"dozeSuspend", o.dozeSuspend}};
}

template <> AndroidVpnOptions fromJson<AndroidVpnOptions>(const Json &json)
{
    requireObject(json);
    AndroidVpnOptions o;
    o.enable = readRequired<bool>(json, "enable");
    o.port = readRequired<int>(json, "port");
    o.accessControl = readOptional<AccessControl>(json, "accessControl");
    o.allowBypass = readRequired<bool>(json, "allowBypass");
    o.systemProxy = readRequired<bool>(json, "systemProxy");
    o.bypassDomain = readRequired<QStringList>(json, "bypassDomain");
    o.ipv4Address = readRequired<QString>(json, "ipv4Address");
    o.ipv6Address = readRequired<QString>(json, "ipv6Address");
    o.routeAddress = readField<QStringList>(json, "routeAddress", {});
    o.routeMode = readField<QString>(json, "routeMode", QStringLiteral("config"));
    o.dnsServerAddress = readRequired<QString>(json, "dnsServerAddress");
    o.dozeSuspend = readField<bool>(json, "dozeSuspend", false);
    return o;
}

QString AndroidVpnOptions::toString() const
{
    return RecordString("AndroidVpnOptions")
        .field("enable", enable)
        .field("port", port)
        .field("accessControl", accessControl)
        .field("allowBypass", allowBypass)
        .field("systemProxy", systemProxy)
        .field("bypassDomain", bypassDomain)
        .field("ipv4Address", ipv4Address)
        .field("ipv6Address", ipv6Address)
        .field("routeAddress", routeAddress)
        .field("routeMode", routeMode)
        .field("dnsServerAddress", dnsServerAddress)
        .field("dozeSuspend", dozeSuspend)
        .str();
}
