#pragma once

#include "ostrel_panel/models/traffic_log.h"

#include <QCoro/QCoroTask>

#include <vector>

// The per-day traffic log.
class StatService {
public:
    // Newest first.
    QCoro::Task<std::vector<TrafficLog>> fetchTrafficLogs();
};
