#include "ostrel_panel/models/subscribe_data.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString SubscribeData::formatBytes(qint64 bytes)
{
    return formatByteCount(bytes);
}

QString SubscribeData::totalDisplay() const
{
    return transferEnable ? formatBytes(*transferEnable) : QStringLiteral("--");
}

QString SubscribeData::usedDisplay() const
{
    return formatBytes(saturatingSum(u, d));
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
    return expiry && *expiry < now;
}

double SubscribeData::usagePercent() const
{
    if (!transferEnable || *transferEnable == 0)
        return 0.0;
    return (static_cast<double>(u) + static_cast<double>(d)) / static_cast<double>(*transferEnable);
}

QString SubscribeData::toString() const
{
    return RecordPrinter("SubscribeData")
        .field("expiredAt", expiredAt)
        .field("u", u)
        .field("d", d)
        .field("transferEnable", transferEnable)
        .field("plan", plan)
        .hidden("subscribeUrl", subscribeUrl.has_value())
        .field("resetDay", resetDay)
        .toString();
}

SubscribeData subscribeDataFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("subscription"));
    SubscribeData data;
    data.expiredAt = readInt(json, "expired_at");
    data.u = readInt(json, "u", 0);
    data.d = readInt(json, "d", 0);
    data.transferEnable = readInt(json, "transfer_enable");
    data.plan = readObject(json, "plan", planFromJson);
    data.subscribeUrl = readText(json, "subscribe_url");
    data.resetDay = readInt(json, "reset_day");
    for (const char *key : {"plan_id", "device_limit", "alive_ip"})
        readInt(json, key);
    for (const char *key : {"token", "email", "uuid"})
        readText(json, key);
    return data;
}
