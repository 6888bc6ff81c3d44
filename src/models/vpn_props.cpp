/*
 * Maps the VPN settings to their JSON keys and reads them with one correction between two
 * switches. Unlike the theme section, a failed read is not caught here and reaches the caller.
 */
#include "models/vpn_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kVpnPropsFields[] = {
    TAVRIX_FIELD(VpnProps, enable, "enable"),
    TAVRIX_FIELD(VpnProps, systemProxy, "systemProxy"),
    TAVRIX_FIELD(VpnProps, ipv6, "ipv6"),
    TAVRIX_FIELD(VpnProps, allowBypass, "allowBypass"),
    TAVRIX_FIELD(VpnProps, routeMode, "routeMode"),
    TAVRIX_FIELD(VpnProps, dozeSuspend, "dozeSuspend"),
    TAVRIX_FIELD(VpnProps, smartAutoStop, "smartAutoStop"),
    TAVRIX_FIELD(VpnProps, smartAutoStopNetworks, "smartAutoStopNetworks"),
    TAVRIX_FIELD(VpnProps, storeFix, "storeFix"),
    TAVRIX_FIELD(VpnProps, networkFix, "networkFix"),
    TAVRIX_FIELD(VpnProps, fcmOptimization, "fcmOptimization"),
    TAVRIX_FIELD(VpnProps, quickResponse, "quickResponse"),
    TAVRIX_FIELD(VpnProps, accessControl, "accessControl"),
};
constexpr record::Table kVpnPropsTable{"VpnProps", kVpnPropsFields};

TAVRIX_RECORD_DEFINE(VpnProps, kVpnPropsTable)

VpnProps VpnProps::safeFromJson(const Json &json)
{
    VpnProps props = json.is_null() ? VpnProps() : fromJson<VpnProps>(json);
    // Smart auto-stop wins: with both stored as true, the result keeps smartAutoStop and clears
    // quickResponse. The default record has both off and passes unchanged.
    if (props.smartAutoStop && props.quickResponse)
        props.quickResponse = false;
    return props;
}
