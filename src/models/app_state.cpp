/*
 * Builds the text form of the running application's state, field by field, with the three bounded
 * lists shortened to their sizes.
 */
#include "models/app_state.h"

#include "models/record_string.h"

namespace {
// Gives the fill level instead of the entries: 12 requests under a bound of 1000 read as
// "FixedList(12/1000)". This keeps up to 1000 log lines or requests out of the state's text.
template <typename T> QString listText(const FixedList<T> &list)
{
    return QStringLiteral("FixedList(%1/%2)").arg(list.size()).arg(list.maxLength());
}
} // namespace

QString AppState::toString() const
{
    return RecordString("AppState")
        .field("isInit", isInit)
        .field("backBlock", backBlock)
        .field("pageLabel", pageLabel)
        .field("packages", packages)
        .field("sortNum", sortNum)
        .field("viewSize", viewSize)
        .field("delayMap", delayMap)
        .field("groups", groups)
        .field("checkIpNum", checkIpNum)
        .field("brightness", brightness)
        .field("runTime", runTime)
        .field("providers", providers)
        .field("localIp", localIp)
        .field("requests", listText(requests))
        .field("version", version)
        .field("logs", listText(logs))
        .field("traffics", listText(traffics))
        .field("totalTraffic", totalTraffic)
        .field("realTunEnable", realTunEnable)
        .field("coreMixedPort", coreMixedPort)
        .field("loading", loading)
        .str();
}
