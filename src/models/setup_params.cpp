#include "models/setup_params.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kSetupParamsFields[] = {
    TAVRIX_FIELD(SetupParams, config, "config"),
    TAVRIX_FIELD(SetupParams, selectedMap, "selected-map"),
    TAVRIX_FIELD(SetupParams, testUrl, "test-url"),
};
constexpr record::Table kSetupParamsTable{"SetupParams", kSetupParamsFields};

TAVRIX_RECORD_DEFINE(SetupParams, kSetupParamsTable)
