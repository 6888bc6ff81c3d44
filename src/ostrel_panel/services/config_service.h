#pragma once

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/models/system_config.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

// The panel's site settings and the logged-in user's configuration.
class ConfigService {
public:
    // The panel client it talks through; the process's own unless given. A service must
    // outlive the calls it starts.
    explicit ConfigService(PanelHttp &http = PanelHttp::instance());

    // Every field at its default when "data" is no object.
    QCoro::Task<SystemConfig> fetchSystemConfig();
    // "data" as it is when it is an object, else an empty object.
    QCoro::Task<nlohmann::ordered_json> fetchUserConfig();

private:
    PanelHttp *m_http;
};
