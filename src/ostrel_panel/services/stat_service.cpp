/*
 * Fetches the traffic log and sorts it by recordAt in descending order; the sort is stable, so
 * entries with equal times keep the order in which the panel sent them.
 */
#include "ostrel_panel/services/stat_service.h"

#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

#include <algorithm>

StatService::StatService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<std::vector<TrafficLog>> StatService::fetchTrafficLogs()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/stat/getTrafficLog"));
    std::vector<TrafficLog> logs = PanelReply::dataList(response, trafficLogFromJson);
    std::stable_sort(logs.begin(), logs.end(), [](const TrafficLog &a, const TrafficLog &b) {
        return a.recordAt > b.recordAt;
    });
    co_return logs;
}
