#pragma once

#include "models/app_defaults.h"
#include "models/app_setting_props.h"
#include "models/clash_config.h"
#include "models/dav.h"
#include "models/hot_key_action.h"
#include "models/network_props.h"
#include "models/profile.h"
#include "models/proxies_style.h"
#include "models/record/record_header.h"
#include "models/script_props.h"
#include "models/theme_props.h"
#include "models/vpn_props.h"
#include "models/window_props.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// The whole persisted configuration of the application, stored as one JSON document under
// the preference "config". A default-built value is the configuration of a new
// installation.
struct Config {
    AppSettingProps appSetting;
    std::vector<Profile> profiles;
    std::vector<HotKeyAction> hotKeyActions;
    std::optional<QString> currentProfileId;
    bool overrideDns = false;
    bool overrideNtp = false;
    bool overrideSniffer = false;
    bool overrideTunnel = false;
    bool overrideExperimental = false;
    bool overrideTestUrl = true;
    std::optional<DAV> dav;
    NetworkProps networkProps;
    VpnProps vpnProps;
    ThemeProps themeProps;
    ProxiesStyle proxiesStyle;
    WindowProps windowProps;
    ClashConfig patchClashConfig; // the constant defaults, whatever the application defaults
    ScriptProps scriptProps;
    QString nodeExcludeFilter;
    int healthCheckTimeout = 5000;

    bool operator==(const Config &) const = default;
    QString toString() const;

    // The first profile whose id is `currentProfileId`.
    const Profile *currentProfile() const;
};

// fromJson reads with the constant application defaults; see configFromJson.
TAVRIX_RECORD_JSON(Config);
// Reads a stored configuration. Only the theme, the dashboard card list and the sections of
// the core-configuration overrides fall back to defaults; every other failure fails the
// whole read. A "patchClashConfig" object that lacks the mixed port or the keep-alive
// interval takes them from `appDefaults`.
Config configFromJson(const Json &json, const AppDefaults &appDefaults);
Config configFromJson(record::JsonValue json, const AppDefaults &appDefaults);
// Brings older stored forms up to date in `json` (each step guarded: a step that meets
// something unexpected stops, the next one runs), then reads it with configFromJson.
Config compatibleConfigFromJson(Json &json, const AppDefaults &appDefaults = {});
// The same from JSON text, read straight from the parser's document (a tree is built only
// when an older form needs bringing up to date). Text that does not parse fails with the
// tree parser's parse_error.
Config compatibleConfigFromText(std::string_view text, const AppDefaults &appDefaults = {});
// The same from a parsed document's value.
Config compatibleConfigFromValue(record::JsonValue json, const AppDefaults &appDefaults = {});
