#include "models/setup_params.h"

#include "models/record_string.h"

Json toJson(const SetupParams &params)
{
    return Json{{"config", params.config},
                {"selected-map", writeValue(params.selectedMap)},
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
