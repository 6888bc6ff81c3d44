#include "ostrel_panel/models/traffic_log.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

#include <cmath>

using namespace PanelJson;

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
    return QString::number(rateMultiplier(), 'f', 2) + QStringLiteral(" ×");
}

qint64 TrafficLog::chargedTotalBytes() const
{
    return saturatingRound((static_cast<double>(u) + static_cast<double>(d)) * rateMultiplier());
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

QString TrafficLog::toString() const
{
    return RecordPrinter("TrafficLog")
        .field("u", u)
        .field("d", d)
        .field("recordAt", recordAt)
        .field("serverRate", serverRate)
        .toString();
}

TrafficLog trafficLogFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("traffic log"));
    TrafficLog log;
    log.u = readInt(json, "u", 0);
    log.d = readInt(json, "d", 0);
    log.recordAt = readInt(json, "record_at", 0);
    log.serverRate = readTextForm(json, "server_rate");
    readInt(json, "user_id");
    return log;
}
