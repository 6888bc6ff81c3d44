/*
 * Ties the CoreState members to kebab-case JSON keys; none is marked required, so an absent key
 * leaves its member at the default.
 */
#include "models/core_state.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kCoreStateFields[] = {
    TAVRIX_FIELD(CoreState, vpnProps, "vpn-props"),
    TAVRIX_FIELD(CoreState, onlyStatisticsProxy, "only-statistics-proxy"),
    TAVRIX_FIELD(CoreState, currentProfileName, "current-profile-name"),
    TAVRIX_FIELD(CoreState, bypassDomain, "bypass-domain"),
};
constexpr record::Table kCoreStateTable{"CoreState", kCoreStateFields};

TAVRIX_RECORD_DEFINE(CoreState, kCoreStateTable)
