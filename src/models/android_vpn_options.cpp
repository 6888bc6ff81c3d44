/*
 * Describes, key by key, how the core's VPN options are read from and written to JSON; the table
 * drives the record functions that the closing macro defines.
 */
#include "models/android_vpn_options.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

// Four keys carry no Required rule: accessControl, routeAddress, routeMode and dozeSuspend. A new
// key needs both an entry here and a member in the struct, and the entry has to name that member.
constexpr record::Field kAndroidVpnOptionsFields[] = {
    TAVRIX_FIELD(AndroidVpnOptions, enable, "enable", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, port, "port", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, accessControl, "accessControl"),
    TAVRIX_FIELD(AndroidVpnOptions, allowBypass, "allowBypass", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, systemProxy, "systemProxy", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, bypassDomain, "bypassDomain", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, ipv4Address, "ipv4Address", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, ipv6Address, "ipv6Address", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, routeAddress, "routeAddress"),
    TAVRIX_FIELD(AndroidVpnOptions, routeMode, "routeMode"),
    TAVRIX_FIELD(AndroidVpnOptions, dnsServerAddress, "dnsServerAddress", rules::Required),
    TAVRIX_FIELD(AndroidVpnOptions, dozeSuspend, "dozeSuspend"),
};
constexpr record::Table kAndroidVpnOptionsTable{"AndroidVpnOptions", kAndroidVpnOptionsFields};

TAVRIX_RECORD_DEFINE(AndroidVpnOptions, kAndroidVpnOptionsTable)
