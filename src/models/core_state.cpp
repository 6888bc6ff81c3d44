#include "models/core_state.h"

#include "models/record_string.h"

Json toJson(const CoreState &s)
{
    return Json{{"vpn-props", toJson(s.vpnProps)},
                {"only-statistics-proxy", s.onlyStatisticsProxy},
                {"current-profile-name", writeValue(s.currentProfileName)},
                {"bypass-domain", writeValue(s.bypassDomain)}};
}

QString CoreState::toString() const
{
    return RecordString("CoreState")
        .field("vpnProps", vpnProps)
        .field("onlyStatisticsProxy", onlyStatisticsProxy)
        .field("currentProfileName", currentProfileName)
        .field("bypassDomain", bypassDomain)
        .str();
}
