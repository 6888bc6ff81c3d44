/*
 * Fills the same four figures from three sources: a header of key=value pairs split by semicolons,
 * the record's own JSON, and the core's JSON with capitalised keys. One struct serves both JSON
 * forms through two field tables. The header is read leniently, a figure without a value becoming
 * 0. usageText() then words the traffic figures, taking a total of 0 as no limit.
 */
#include "models/subscription_info.h"

#include "models/int_text.h"
#include "models/record/checked_math.h"
#include "models/record/define.h"
#include "models/record_codecs.h"
#include "models/traffic_value.h"

#include <QHash>
#include <QStringList>

SubscriptionInfo SubscriptionInfo::formHString(const std::optional<QString> &header)
{
    if (!header)
        return {};
    // A key given twice keeps its last value, even when that one holds no number and hides an
    // earlier good one.
    QHash<QString, std::optional<std::int64_t>> values;
    for (const QString &rawPart : header->split(QLatin1Char(';'))) {
        const QStringList pieces = rawPart.trimmed().split(QLatin1Char('='));
        // Skips parts without "=", such as the empty one after a trailing semicolon. Of "a=b=c"
        // only "b" is read as the value.
        if (pieces.size() < 2)
            continue;
        // The key is not trimmed again: "upload =1" names the key "upload ".
        values.insert(pieces[0], parseIntText(pieces[1]));
    }
    // Gives 0 both for a key that is absent and for one whose text gave no number: "upload=1;
    // total=10" leaves download and expire at 0.
    const auto figure = [&](const char *key) {
        return values.value(QString::fromLatin1(key)).value_or(0);
    };
    return SubscriptionInfo{figure("upload"), figure("download"), figure("total"),
                            figure("expire")};
}

constexpr record::Field kSubscriptionInfoFields[] = {
    TAVRIX_FIELD(SubscriptionInfo, upload, "upload"),
    TAVRIX_FIELD(SubscriptionInfo, download, "download"),
    TAVRIX_FIELD(SubscriptionInfo, total, "total"),
    TAVRIX_FIELD(SubscriptionInfo, expire, "expire"),
};
constexpr record::Table kSubscriptionInfoTable{"SubscriptionInfo", kSubscriptionInfoFields};

TAVRIX_RECORD_DEFINE(SubscriptionInfo, kSubscriptionInfoTable)

// The core's form: the same figures under capitalised keys.
constexpr record::Field kCoreSubscriptionInfoFields[] = {
    TAVRIX_FIELD(SubscriptionInfo, upload, "Upload"),
    TAVRIX_FIELD(SubscriptionInfo, download, "Download"),
    TAVRIX_FIELD(SubscriptionInfo, total, "Total"),
    TAVRIX_FIELD(SubscriptionInfo, expire, "Expire"),
};
constexpr record::Table kCoreSubscriptionInfoTable{"SubscriptionInfo", kCoreSubscriptionInfoFields};

std::optional<SubscriptionInfo> subscriptionInfoFormCore(record::JsonValue json)
{
    if (!json.present())
        return std::nullopt;
    SubscriptionInfo info;
    // The table is named here because the record's own reader looks for the lower-case keys.
    record::readRecord(json, kCoreSubscriptionInfoTable, &info);
    return info;
}

std::optional<SubscriptionInfo> subscriptionInfoFormCore(const Json &json)
{
    return subscriptionInfoFormCore(record::JsonValue(json));
}

QString SubscriptionInfo::usageText() const
{
    // A plain + on two signed 64-bit figures could overflow, which is undefined behaviour.
    const std::int64_t used = record::saturatingSum(upload, download);
    // Empty only when there is neither use nor a limit: nothing used of a set total still shows
    // both figures, and some use without a total shows "Unlimited".
    if (used == 0 && total == 0)
        return {};
    const QString usedText = TrafficValue(used).show();
    if (total == 0)
        return usedText + QStringLiteral(" / Unlimited");
    return usedText + QStringLiteral(" / ") + TrafficValue(total).show();
}
