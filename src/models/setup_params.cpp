#include "models/setup_params.h"

#include "models/record_string.h"

Json toJson(const SetupParams &params)
{
    Json selected = Json::object();
    for (const auto &[group, proxy] : params.selectedMap)
        selected[group.toStdString()] = proxy.toStdString();
    return Json{{"config", params.config},
                {"selected-map", std::move(selected)},
                {"test-url", writeValue(params.testUrl)}};
}

QString SetupParams::toString() const
{
    return RecordString("SetupParams")
        .field("config", config)
        .field("selectedMap", selectedMap)
        .field("testUrl", testUrl)
        .str();
}
