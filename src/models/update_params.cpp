/*
 * Splits the configuration overrides into what a running core can take and what remains for a
 * setup. One list of member pairs drives both directions, so a field copied into the update is
 * also the one reset in the remainder. TUN is handled apart from the list because it is
 * transformed on the way to the core.
 */
#include "models/update_params.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kUpdateParamsFields[] = {
    TAVRIX_FIELD(UpdateParams, tun, "tun"),
    TAVRIX_FIELD(UpdateParams, mixedPort, "mixed-port"),
    TAVRIX_FIELD(UpdateParams, allowLan, "allow-lan"),
    TAVRIX_FIELD(UpdateParams, findProcessMode, "find-process-mode"),
    TAVRIX_FIELD(UpdateParams, mode, "mode"),
    TAVRIX_FIELD(UpdateParams, logLevel, "log-level"),
    TAVRIX_FIELD(UpdateParams, ipv6, "ipv6"),
    TAVRIX_FIELD(UpdateParams, tcpConcurrent, "tcp-concurrent"),
    TAVRIX_FIELD(UpdateParams, externalController, "external-controller"),
    TAVRIX_FIELD(UpdateParams, unifiedDelay, "unified-delay"),
};
constexpr record::Table kUpdateParamsTable{"UpdateParams", kUpdateParamsFields};

TAVRIX_RECORD_DEFINE(UpdateParams, kUpdateParamsTable)

namespace {

// The fields a live update carries besides TUN, by their places in the overrides and in the
// update.
template <typename Visit> void forEachLiveField(Visit &&visit)
{
    // A further live field needs a line here and also an entry in kUpdateParamsFields, which this
    // list does not feed.
    visit(&ClashConfig::mixedPort, &UpdateParams::mixedPort);
    visit(&ClashConfig::allowLan, &UpdateParams::allowLan);
    visit(&ClashConfig::findProcessMode, &UpdateParams::findProcessMode);
    visit(&ClashConfig::mode, &UpdateParams::mode);
    visit(&ClashConfig::logLevel, &UpdateParams::logLevel);
    visit(&ClashConfig::ipv6, &UpdateParams::ipv6);
    visit(&ClashConfig::tcpConcurrent, &UpdateParams::tcpConcurrent);
    visit(&ClashConfig::externalController, &UpdateParams::externalController);
    visit(&ClashConfig::unifiedDelay, &UpdateParams::unifiedDelay);
}

} // namespace

UpdateParams updateParamsOf(const ClashConfig &overrides, RouteMode routeMode)
{
    UpdateParams params;
    params.tun = getRealTun(overrides.tun, routeMode, overrides.dns.fakeIpRange,
                            overrides.dns.fakeIpRangeV6);
    // The parameters are generic because the member pointers differ in type from one pair to the
    // next.
    forEachLiveField([&](auto from, auto to) { params.*to = overrides.*from; });
    return params;
}

ClashConfig withoutUpdateParams(ClashConfig overrides)
{
    // The resets use the defaults of ClashConfig, not those of UpdateParams. Overrides that differ
    // only in logLevel therefore come out alike, which shows that no setup-only value changed.
    const ClashConfig defaults;
    overrides.tun = defaults.tun;
    forEachLiveField([&](auto field, auto) { overrides.*field = defaults.*field; });
    return overrides;
}
