/*
 * Reads the user's subscription and derives quota, usage and expiry from it. The getters compute
 * from the fields on each call, so nothing needs refreshing after a change; used traffic is the
 * sum of u and d throughout.
 */
#include "ostrel_panel/models/subscribe_data.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

QString SubscribeData::formatBytes(qint64 bytes)
{
    return formatByteCount(bytes);
}

QString SubscribeData::totalDisplay() const
{
    // Only a missing quota shows "--"; a quota of 0 is formatted as a byte count.
    return transferEnable ? formatBytes(*transferEnable) : QStringLiteral("--");
}

QString SubscribeData::usedDisplay() const
{
    return formatBytes(u + d);
}

std::optional<QDateTime> SubscribeData::expiredDate() const
{
    if (!expiredAt)
        return std::nullopt;
    return panelLocalDateTime(*expiredAt);
}

bool SubscribeData::isExpired(const QDateTime &now) const
{
    const auto expiry = expiredDate();
    // Without an expiry date a subscription never counts as expired, and at the exact moment of
    // expiry it does not yet.
    return expiry && *expiry < now;
}

double SubscribeData::usagePercent() const
{
    // A quota of 0 must stop here as well, since the division below would give infinity or NaN.
    if (!transferEnable || *transferEnable == 0)
        return 0.0;
    // The casts keep the fraction: u = 30, d = 20 and a quota of 200 give 0.25, where integer
    // division would give 0.
    return static_cast<double>(u + d) / static_cast<double>(*transferEnable);
}

namespace {
// Holds the user's credentials: the string form names its presence only.
struct SubscribeUrl : Text {
    // Reading is inherited from Text and only the printed form is replaced.
    static QString text(const std::optional<QString> &url)
    {
        return url ? QStringLiteral("<hidden>") : QStringLiteral("null");
    }
};
} // namespace

constexpr record::Field kSubscribeDataFields[] = {
    TAVRIX_FIELD(SubscribeData, expiredAt, "expired_at", Int),
    TAVRIX_FIELD(SubscribeData, u, "u", Int),
    TAVRIX_FIELD(SubscribeData, d, "d", Int),
    TAVRIX_FIELD(SubscribeData, transferEnable, "transfer_enable", Int),
    TAVRIX_FIELD(SubscribeData, plan, "plan", Object),
    TAVRIX_FIELD(SubscribeData, subscribeUrl, "subscribe_url", SubscribeUrl),
    TAVRIX_FIELD(SubscribeData, resetDay, "reset_day", Int),
    record::check<qint64, Int>("plan_id"),
    record::check<qint64, Int>("device_limit"),
    record::check<qint64, Int>("alive_ip"),
    record::check<QString, Text>("token"),
    record::check<QString, Text>("email"),
    record::check<QString, Text>("uuid"),
};
constexpr record::Table kSubscribeDataTable{"SubscribeData", kSubscribeDataFields,
                                            panel_rules::tableNotObject, "subscription"};

TAVRIX_PANEL_RECORD(SubscribeData, kSubscribeDataTable, subscribeDataFromJson)
