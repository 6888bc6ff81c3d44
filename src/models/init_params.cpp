/*
 * Ties the initialisation argument to the keys home-dir and version, neither of which is marked
 * required.
 */
#include "models/init_params.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kInitParamsFields[] = {
    TAVRIX_FIELD(InitParams, homeDir, "home-dir"),
    TAVRIX_FIELD(InitParams, version, "version"),
};
constexpr record::Table kInitParamsTable{"InitParams", kInitParamsFields};

TAVRIX_RECORD_DEFINE(InitParams, kInitParamsTable)
