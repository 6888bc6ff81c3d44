#include "models/subscription_info.h"

#include "models/int_text.h"
#include "models/record_string.h"

#include <QHash>
#include <QStringList>

QString SubscriptionInfo::toString() const
{
    return RecordString("SubscriptionInfo")
        .field("upload", upload)
        .field("download", download)
        .field("total", total)
        .field("expire", expire)
        .str();
}

SubscriptionInfo SubscriptionInfo::formHString(const std::optional<QString> &header)
{
    if (!header)
        return {};
    QHash<QString, std::optional<std::int64_t>> values;
    for (const QString &rawPart : header->split(QLatin1Char(';'))) {
        const QStringList pieces = rawPart.trimmed().split(QLatin1Char('='));
        if (pieces.size() < 2)
            continue;
        // The key is not trimmed again: "upload =1" names the key "upload ".
        values.insert(pieces[0], parseIntText(pieces[1]));
    }
    const auto figure = [&](const char *key) {
        return values.value(QString::fromLatin1(key)).value_or(0);
    };
    return SubscriptionInfo{figure("upload"), figure("download"), figure("total"),
                            figure("expire")};
}

Json toJson(const SubscriptionInfo &info)
{
    return JsonObjectWriter(4)
        .field("upload", info.upload)
        .field("download", info.download)
        .field("total", info.total)
        .field("expire", info.expire)
        .take();
}

template <> SubscriptionInfo fromJson<SubscriptionInfo>(const Json &json)
{
    requireObject(json);
    SubscriptionInfo s;
    s.upload = readField<std::int64_t>(json, "upload", 0);
    s.download = readField<std::int64_t>(json, "download", 0);
    s.total = readField<std::int64_t>(json, "total", 0);
    s.expire = readField<std::int64_t>(json, "expire", 0);
    return s;
}

std::optional<SubscriptionInfo> subscriptionInfoFormCore(const Json &json)
{
    if (json.is_null())
        return std::nullopt;
    requireObject(json);
    SubscriptionInfo s;
    s.upload = readField<std::int64_t>(json, "Upload", 0);
    s.download = readField<std::int64_t>(json, "Download", 0);
    s.total = readField<std::int64_t>(json, "Total", 0);
    s.expire = readField<std::int64_t>(json, "Expire", 0);
    return s;
}
