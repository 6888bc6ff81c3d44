/*
 * Asks the panel for two settings objects, each with a single GET, and hands back a default-made
 * value when the reply holds no usable object. Failures of the request itself are not caught here,
 * so they reach the awaiting caller.
 */
#include "ostrel_panel/services/config_service.h"

#include "ostrel_panel/services/panel_call.h"
#include "ostrel_panel/services/panel_reply.h"

ConfigService::ConfigService(PanelHttp &http)
    : m_http(&http)
{
}

QCoro::Task<SystemConfig> ConfigService::fetchSystemConfig()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/guest/comm/config"));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    if (!data)
        co_return SystemConfig{};
    co_return systemConfigFromJson(*data);
}

QCoro::Task<nlohmann::ordered_json> ConfigService::fetchUserConfig()
{
    const PanelResponse response =
        co_await PanelCall::get(*m_http, QStringLiteral("/user/comm/config"));
    const nlohmann::ordered_json *data = PanelReply::dataObject(response);
    if (!data)
        co_return nlohmann::ordered_json::object();
    co_return *data;
}
