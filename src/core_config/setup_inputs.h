#pragma once

#include "enum/enums.h"
#include "models/override_data.h"
#include "models/record/json_box.h"

#include <QString>

#include <optional>

// Everything a build of the core's configuration reads besides the overrides, the profile's
// file and the profile's selections (the core is told each choice at once), read once as the
// build starts. The build's steps read nothing else, so two builds from equal inputs, equal
// overrides and the same file give the core the same configuration.
struct SetupInputs {
    // The current profile (none: the configuration is empty) and its rule override.
    std::optional<QString> profileId;
    OverrideData overrideData;
    // The selected user script's text, none when no script is selected.
    std::optional<QString> script;
    bool overrideDns = false;
    bool overrideNtp = false;
    bool overrideSniffer = false;
    bool overrideExperimental = false;
    QString nodeExcludeFilter;
    int healthCheckTimeout = 0;
    RouteMode routeMode = RouteMode::config;
    bool fcmOptimization = false;
    QString testUrl;
    // The folder of the unpacked web dashboard.
    QString uiPath;
    // The remote configuration's host mapping while it is switched on; null otherwise.
    record::JsonBox remoteHosts;
    // The user agent the core downloads with when the overrides name none.
    QString ua;

    bool operator==(const SetupInputs &) const = default;
};
