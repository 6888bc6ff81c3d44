#pragma once

#include "enum/enums.h"
#include "models/clash_config.h"
#include "models/record/record_header.h"
#include "models/tun.h"

#include <QString>

// The part of the core configuration a running core takes without a restart.
struct UpdateParams {
    Tun tun;
    int mixedPort = 0;
    bool allowLan = false;
    FindProcessMode findProcessMode = FindProcessMode::off;
    Mode mode = Mode::rule;
    LogLevel logLevel = LogLevel::info;
    bool ipv6 = false;
    bool tcpConcurrent = false;
    ExternalControllerStatus externalController = ExternalControllerStatus::close;
    bool unifiedDelay = false;

    bool operator==(const UpdateParams &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(UpdateParams);

// What of the overrides a running core takes live, TUN as the core receives it.
UpdateParams updateParamsOf(const ClashConfig &overrides, RouteMode routeMode);
// The overrides with what a live update carries set to its defaults: the part only a setup
// gives the core.
ClashConfig withoutUpdateParams(ClashConfig overrides);
