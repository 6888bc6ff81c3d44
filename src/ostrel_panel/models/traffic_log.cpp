/*
 * Reads a traffic record and works out what it is charged at. The shown rate and the charged total
 * both come from rateMultiplier(), so they rest on the same number, while the upload and download
 * displays stay uncharged.
 */
#include "ostrel_panel/models/traffic_log.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

#include <cmath>

using namespace panel_rules;

double TrafficLog::rateMultiplier() const
{
    if (!serverRate)
        return 1.0;
    const QString text = serverRate->trimmed();
    if (text.isEmpty())
        return 1.0;
    bool ok = false;
    const double rate = text.toDouble(&ok);
    return ok && std::isfinite(rate) ? rate : 1.0;
}

QString TrafficLog::rateDisplay() const
{
    // The two decimals are for display only; the charged total uses the full rate.
    return QString::number(rateMultiplier(), 'f', 2) + QStringLiteral(" ×");
}

qint64 TrafficLog::chargedTotalBytes() const
{
    // With u = 1, d = 2 and a rate of "1.5" the product is 4.5, which gives 5.
    return std::llround(static_cast<double>(u + d) * rateMultiplier());
}

QString TrafficLog::chargedTotalDisplay() const
{
    return formatTrafficBytes(chargedTotalBytes());
}

QString TrafficLog::uploadDisplay() const
{
    return formatTrafficBytes(u);
}

QString TrafficLog::downloadDisplay() const
{
    return formatTrafficBytes(d);
}

QDateTime TrafficLog::recordDate() const
{
    return panelLocalDateTime(recordAt);
}

// The server rate is kept as text and becomes a number only in rateMultiplier().
constexpr record::Field kTrafficLogFields[] = {
    TAVRIX_FIELD(TrafficLog, u, "u", Int),
    TAVRIX_FIELD(TrafficLog, d, "d", Int),
    TAVRIX_FIELD(TrafficLog, recordAt, "record_at", Int),
    TAVRIX_FIELD(TrafficLog, serverRate, "server_rate", TextForm),
    record::check<qint64, Int>("user_id"),
};
constexpr record::Table kTrafficLogTable{"TrafficLog", kTrafficLogFields,
                                         panel_rules::tableNotObject, "traffic log"};

TAVRIX_PANEL_RECORD(TrafficLog, kTrafficLogTable, trafficLogFromJson)
