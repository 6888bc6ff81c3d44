/*
 * Loads the whole stored configuration, updating older layouts on the way. Text is parsed into a
 * document, and a quick check on its value decides whether an editable tree is needed. If so, the
 * migration steps change that tree before it is read; otherwise the value is read directly. Both
 * ways end in configFromJson, which decodes by the field table and then fills the core overrides
 * separately, because they depend on the application defaults.
 */
#include "models/config.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// Treats a null member like a missing one. The pointer refers into `json`, so it must not be kept
// across changes to the object.
const Json *presentValue(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

// An id stored as an integer by an older version becomes its decimal text.
void integerIdToText(Json &value)
{
    // The number 42 becomes the text "42"; texts, nulls and fractional numbers stay as they are.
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
    // The old separate flag becomes the "enable" member; if the flag is missing, "enable" is set
    // to null.
    accessControl["enable"] = flag == json.end() ? Json() : *flag;
    // The presence test comes first because operator[] on a missing key would insert a null
    // "vpnProps".
    if (!presentValue(json, "vpnProps") || !json["vpnProps"].is_object())
        return;
    // This copies the settings over any "accessControl" already inside "vpnProps"; the top-level
    // object stays in the tree.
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

const Profile *Config::currentProfile() const
{
    // With no selected id the result is null and no search is made.
    return currentProfileId ? getProfile(profiles, *currentProfileId) : nullptr;
}

namespace {
// The settings always have their log and exit flags on.
struct AppSetting : record::Plain {
    static void read(record::JsonValue v, AppSettingProps &out, const record::Field &,
                     const record::Table &)
    {
        record::Codec<AppSettingProps>::read(v, out);
        // The flags follow the decode, so stored values cannot turn them off.
        out.openLogs = true;
        out.minimizeOnExit = true;
    }
};

// Smart auto-stop and quick response are never on together.
struct Vpn : record::Plain {
    static void read(record::JsonValue v, VpnProps &out, const record::Field &,
                     const record::Table &)
    {
        record::Codec<VpnProps>::read(v, out);
        // Smart auto-stop wins: a stored pair of true and true is read as true and false.
        if (out.smartAutoStop && out.quickResponse)
            out.quickResponse = false;
    }
};

// Read by configFromJson with the application defaults.
struct PatchClashConfig : record::Plain {
    // A rule's read receives no application defaults, so this one leaves the member untouched and
    // configFromJson fills it after the table has been read.
    static void read(record::JsonValue, ClashConfig &, const record::Field &, const record::Table &)
    {
    }
};

constexpr record::Field kConfigFields[] = {
    TAVRIX_FIELD(Config, appSetting, "appSetting", AppSetting),
    TAVRIX_FIELD(Config, profiles, "profiles"),
    TAVRIX_FIELD(Config, hotKeyActions, "hotKeyActions"),
    TAVRIX_FIELD(Config, currentProfileId, "currentProfileId"),
    TAVRIX_FIELD(Config, overrideDns, "overrideDns"),
    TAVRIX_FIELD(Config, overrideNtp, "overrideNtp"),
    TAVRIX_FIELD(Config, overrideSniffer, "overrideSniffer"),
    TAVRIX_FIELD(Config, overrideTunnel, "overrideTunnel"),
    TAVRIX_FIELD(Config, overrideExperimental, "overrideExperimental"),
    TAVRIX_FIELD(Config, overrideTestUrl, "overrideTestUrl"),
    TAVRIX_FIELD(Config, dav, "dav"),
    TAVRIX_FIELD(Config, networkProps, "networkProps"),
    TAVRIX_FIELD(Config, vpnProps, "vpnProps", Vpn),
    TAVRIX_FIELD(Config, themeProps, "themeProps", rules::Section),
    TAVRIX_FIELD(Config, proxiesStyle, "proxiesStyle"),
    TAVRIX_FIELD(Config, windowProps, "windowProps"),
    TAVRIX_FIELD(Config, patchClashConfig, "patchClashConfig", PatchClashConfig),
    TAVRIX_FIELD(Config, scriptProps, "scriptProps"),
    TAVRIX_FIELD(Config, nodeExcludeFilter, "nodeExcludeFilter"),
    TAVRIX_FIELD(Config, healthCheckTimeout, "healthCheckTimeout"),
};
constexpr record::Table kConfigTable{"Config", kConfigFields, nullptr, "[Config]"};
} // namespace

TAVRIX_RECORD_DEFINE_IO(Config, kConfigTable)

Config configFromJson(record::JsonValue json, const AppDefaults &appDefaults)
{
    Config c;
    readJson(json, c);
    // A missing or null patch keeps the constant defaults. With an application port of 7890, a
    // missing patch gives 7888, while an empty object or a value of another kind gives 7890.
    if (const auto patch = json.find("patchClashConfig"); patch.present()) {
        c.patchClashConfig = patch.isObject() ? clashConfigWithAppDefaults(patch, appDefaults)
                                              : defaultClashConfig(appDefaults);
    }
    return c;
}

Config configFromJson(const Json &json, const AppDefaults &appDefaults)
{
    return configFromJson(record::JsonValue(json), appDefaults);
}

// The table alone would skip "patchClashConfig", so the generic read has to go through
// configFromJson as well.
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
            // The key is tested first because operator[] would add it as null.
            if (json.contains("currentProfileId"))
                integerIdToText(json["currentProfileId"]);
        });
        guarded([&] { migrateProfileIds(json); });
    }
    return configFromJson(json, appDefaults);
}

namespace {
// Covers both integer kinds of the parsed value, matching what integerIdToText converts in a tree.
bool isInteger(record::JsonValue value)
{
    return value.kind() == record::JsonValue::Kind::Int ||
           value.kind() == record::JsonValue::Kind::Unsigned;
}

// Whether an older stored form needs bringing up to date before it is read.
bool needsMigration(record::JsonValue json)
{
    // These conditions mirror the steps of compatibleConfigFromJson. A new migration step needs
    // its own condition here, or configurations read from text or a parsed value may never reach
    // it.
    if (!json.isObject())
        return false;
    if (json.find("accessControl").present() || isInteger(json.find("currentProfileId")))
        return true;
    const auto profiles = json.find("profiles");
    if (!profiles.isArray())
        return false;
    bool found = false;
    // The walk has no early exit, so `found` keeps a hit from an earlier profile; one integer id
    // is enough.
    profiles.forEachItem([&](record::JsonValue profile) {
        found = found || (profile.isObject() && isInteger(profile.find("id")));
    });
    return found;
}
} // namespace

Config compatibleConfigFromText(std::string_view text, const AppDefaults &appDefaults)
{
    // The document is a named local so that it outlives the read of the value parsed from it.
    record::JsonDocument document;
    return compatibleConfigFromValue(document.parse(text), appDefaults);
}

Config compatibleConfigFromValue(record::JsonValue json, const AppDefaults &appDefaults)
{
    if (needsMigration(json)) {
        // The steps edit this local tree, and the caller's value is only read.
        Json tree = json.tree();
        return compatibleConfigFromJson(tree, appDefaults);
    }
    return configFromJson(json, appDefaults);
}
