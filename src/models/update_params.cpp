#include "models/update_params.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kUpdateParamsFields[] = {
    TAVRIX_FIELD(UpdateParams, tun, "tun"),
    TAVRIX_FIELD(UpdateParams, mixedPort, "mixed-port"),
    TAVRIX_FIELD(UpdateParams, allowLan, "allow-lan"),
    TAVRIX_FIELD(UpdateParams, findProcessMode, "find-process-mode"),
    TAVRIX_FIELD(UpdateParams, mode, "mode"),
    TAVRIX_FIELD(UpdateParams, logLevel, "log-level"),
    TAVRIX_FIELD(UpdateParams, ipv6, "ipv6"),
    TAVRIX_FIELD(UpdateParams, tcpConcurrent, "tcp-concurrent"),
    TAVRIX_FIELD(UpdateParams, externalController, "external-controller"),
    TAVRIX_FIELD(UpdateParams, unifiedDelay, "unified-delay"),
};
constexpr record::Table kUpdateParamsTable{"UpdateParams", kUpdateParamsFields};

TAVRIX_RECORD_DEFINE(UpdateParams, kUpdateParamsTable)
