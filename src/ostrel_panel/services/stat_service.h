#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/traffic_log.h"

#include <QCoro/QCoroTask>

#include <vector>

// The per-day traffic log.
class StatService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit StatService(PanelHttp &http = PanelHttp::instance());

    // Newest first.
    QCoro::Task<std::vector<TrafficLog>> fetchTrafficLogs();

private:
    PanelHttp *m_http;
};
