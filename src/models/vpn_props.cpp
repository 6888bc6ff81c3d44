#include "models/vpn_props.h"

#include "models/record_string.h"

QString VpnProps::toString() const
{
    return RecordString("VpnProps")
        .field("enable", enable)
        .field("systemProxy", systemProxy)
        .field("ipv6", ipv6)
        .field("allowBypass", allowBypass)
        .field("routeMode", routeMode)
        .field("dozeSuspend", dozeSuspend)
        .field("smartAutoStop", smartAutoStop)
        .field("smartAutoStopNetworks", smartAutoStopNetworks)
        .field("storeFix", storeFix)
        .field("networkFix", networkFix)
        .field("fcmOptimization", fcmOptimization)
        .field("quickResponse", quickResponse)
        .field("accessControl", accessControl)
        .str();
}

Json toJson(const VpnProps &p)
{
    return JsonObjectWriter(13)
        .field("enable", p.enable)
        .field("systemProxy", p.systemProxy)
        .field("ipv6", p.ipv6)
        .field("allowBypass", p.allowBypass)
        .field("routeMode", writeValue(p.routeMode))
        .field("dozeSuspend", p.dozeSuspend)
        .field("smartAutoStop", p.smartAutoStop)
        .field("smartAutoStopNetworks", writeValue(p.smartAutoStopNetworks))
        .field("storeFix", p.storeFix)
        .field("networkFix", p.networkFix)
        .field("fcmOptimization", p.fcmOptimization)
        .field("quickResponse", p.quickResponse)
        .field("accessControl", toJson(p.accessControl))
        .take();
}

template <> VpnProps fromJson<VpnProps>(const Json &json)
{
    requireObject(json);
    const VpnProps d;
    VpnProps p;
    p.enable = readField(json, "enable", d.enable);
    p.systemProxy = readField(json, "systemProxy", d.systemProxy);
    p.ipv6 = readField(json, "ipv6", d.ipv6);
    p.allowBypass = readField(json, "allowBypass", d.allowBypass);
    p.routeMode = readField(json, "routeMode", d.routeMode);
    p.dozeSuspend = readField(json, "dozeSuspend", d.dozeSuspend);
    p.smartAutoStop = readField(json, "smartAutoStop", d.smartAutoStop);
    p.smartAutoStopNetworks = readField(json, "smartAutoStopNetworks", d.smartAutoStopNetworks);
    p.storeFix = readField(json, "storeFix", d.storeFix);
    p.networkFix = readField(json, "networkFix", d.networkFix);
    p.fcmOptimization = readField(json, "fcmOptimization", d.fcmOptimization);
    p.quickResponse = readField(json, "quickResponse", d.quickResponse);
    p.accessControl = readField(json, "accessControl", d.accessControl);
    return p;
}

VpnProps VpnProps::safeFromJson(const Json &json)
{
    VpnProps props = json.is_null() ? VpnProps() : fromJson<VpnProps>(json);
    if (props.smartAutoStop && props.quickResponse)
        props.quickResponse = false;
    return props;
}
