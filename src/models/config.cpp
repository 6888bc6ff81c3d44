#include "models/config.h"

#include "models/record_string.h"

namespace {
ClashConfig patchClashConfigFromJson(const Json &value, const AppDefaults &appDefaults)
{
    if (value.is_null())
        return ClashConfig();
    if (!value.is_object())
        return defaultClashConfig(appDefaults);
    return clashConfigWithAppDefaults(value, appDefaults);
}

const Json *presentValue(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

// An id stored as an integer by an older version becomes its decimal text.
void integerIdToText(Json &value)
{
    if (value.is_number_integer())
        value = value.dump();
}

// The top-level access-control settings of an older form move into "vpnProps".
void migrateAccessControl(Json &json)
{
    if (!presentValue(json, "accessControl"))
        return;
    Json &accessControl = json["accessControl"];
    if (!accessControl.is_object())
        return;
    const auto flag = json.find("isAccessControl");
    accessControl["enable"] = flag == json.end() ? Json() : *flag;
    if (!presentValue(json, "vpnProps") || !json["vpnProps"].is_object())
        return;
    json["vpnProps"]["accessControl"] = accessControl;
}

void migrateProfileIds(Json &json)
{
    const auto profiles = json.find("profiles");
    if (profiles == json.end() || !profiles->is_array())
        return;
    for (auto &profile : *profiles) {
        if (profile.is_object() && profile.contains("id"))
            integerIdToText(profile["id"]);
    }
}
} // namespace

QString Config::toString() const
{
    return RecordString("Config")
        .field("appSetting", appSetting)
        .field("profiles", profiles)
        .field("hotKeyActions", hotKeyActions)
        .field("currentProfileId", currentProfileId)
        .field("overrideDns", overrideDns)
        .field("overrideNtp", overrideNtp)
        .field("overrideSniffer", overrideSniffer)
        .field("overrideTunnel", overrideTunnel)
        .field("overrideExperimental", overrideExperimental)
        .field("overrideTestUrl", overrideTestUrl)
        .field("dav", dav)
        .field("networkProps", networkProps)
        .field("vpnProps", vpnProps)
        .field("themeProps", themeProps)
        .field("proxiesStyle", proxiesStyle)
        .field("windowProps", windowProps)
        .field("patchClashConfig", patchClashConfig)
        .field("scriptProps", scriptProps)
        .field("nodeExcludeFilter", nodeExcludeFilter)
        .field("healthCheckTimeout", healthCheckTimeout)
        .str();
}

const Profile *Config::currentProfile() const
{
    return currentProfileId ? getProfile(profiles, *currentProfileId) : nullptr;
}

Json toJson(const Config &c)
{
    return JsonObjectWriter(20)
        .field("appSetting", toJson(c.appSetting))
        .field("profiles", writeValue(c.profiles))
        .field("hotKeyActions", writeValue(c.hotKeyActions))
        .field("currentProfileId", writeValue(c.currentProfileId))
        .field("overrideDns", c.overrideDns)
        .field("overrideNtp", c.overrideNtp)
        .field("overrideSniffer", c.overrideSniffer)
        .field("overrideTunnel", c.overrideTunnel)
        .field("overrideExperimental", c.overrideExperimental)
        .field("overrideTestUrl", c.overrideTestUrl)
        .field("dav", writeValue(c.dav))
        .field("networkProps", toJson(c.networkProps))
        .field("vpnProps", toJson(c.vpnProps))
        .field("themeProps", toJson(c.themeProps))
        .field("proxiesStyle", toJson(c.proxiesStyle))
        .field("windowProps", toJson(c.windowProps))
        .field("patchClashConfig", toJson(c.patchClashConfig))
        .field("scriptProps", toJson(c.scriptProps))
        .field("nodeExcludeFilter", writeValue(c.nodeExcludeFilter))
        .field("healthCheckTimeout", c.healthCheckTimeout)
        .take();
}

Config configFromJson(const Json &json, const AppDefaults &appDefaults)
{
    requireObject(json);
    const auto objectOrNull = [&](const char *key) -> Json {
        const Json *value = presentValue(json, key);
        if (!value)
            return Json();
        if (!value->is_object())
            json_fields::typeError("Map<String, dynamic>", *value);
        return *value;
    };
    const Config d;
    Config c;
    c.appSetting = AppSettingProps::safeFromJson(objectOrNull("appSetting"));
    c.profiles = readField(json, "profiles", d.profiles);
    c.hotKeyActions = readField(json, "hotKeyActions", d.hotKeyActions);
    c.currentProfileId = readOptional<QString>(json, "currentProfileId");
    c.overrideDns = readField(json, "overrideDns", d.overrideDns);
    c.overrideNtp = readField(json, "overrideNtp", d.overrideNtp);
    c.overrideSniffer = readField(json, "overrideSniffer", d.overrideSniffer);
    c.overrideTunnel = readField(json, "overrideTunnel", d.overrideTunnel);
    c.overrideExperimental = readField(json, "overrideExperimental", d.overrideExperimental);
    c.overrideTestUrl = readField(json, "overrideTestUrl", d.overrideTestUrl);
    c.dav = readOptional<DAV>(json, "dav");
    c.networkProps = readField(json, "networkProps", d.networkProps);
    c.vpnProps = VpnProps::safeFromJson(objectOrNull("vpnProps"));
    c.themeProps = ThemeProps::safeFromJson(objectOrNull("themeProps"));
    c.proxiesStyle = readField(json, "proxiesStyle", d.proxiesStyle);
    c.windowProps = readField(json, "windowProps", d.windowProps);
    if (const Json *patch = presentValue(json, "patchClashConfig"))
        c.patchClashConfig = patchClashConfigFromJson(*patch, appDefaults);
    c.scriptProps = readField(json, "scriptProps", d.scriptProps);
    c.nodeExcludeFilter = readField(json, "nodeExcludeFilter", d.nodeExcludeFilter);
    c.healthCheckTimeout = readField(json, "healthCheckTimeout", d.healthCheckTimeout);
    return c;
}

template <> Config fromJson<Config>(const Json &json)
{
    return configFromJson(json, AppDefaults());
}

Config compatibleConfigFromJson(Json &json, const AppDefaults &appDefaults)
{
    if (json.is_object()) {
        // Each step stops at the first thing it does not expect; what it changed stays.
        const auto guarded = [](auto step) {
            try {
                step();
            } catch (const std::exception &) {
            }
        };
        guarded([&] { migrateAccessControl(json); });
        guarded([&] {
            if (json.contains("currentProfileId"))
                integerIdToText(json["currentProfileId"]);
        });
        guarded([&] { migrateProfileIds(json); });
    }
    return configFromJson(json, appDefaults);
}
