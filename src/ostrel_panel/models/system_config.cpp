/*
 * Reads the public site settings in two steps: the field table fills the named members, then the
 * whole object is copied into data, so a setting without a member can still be looked up there.
 * The same table serves toString().
 */
#include "ostrel_panel/models/system_config.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

namespace {
// A list gives the text form of each element; a non-empty text is one suffix as it is.
struct SuffixList : ReadOnly {
    // Unlike the tags of a ServerNode, a text is not split at commas: "a.com,b.com" is one suffix,
    // while ["a.com", "b.com"] gives two. Any other kind, and an empty text, leaves the list empty
    // because it is cleared first.
    static void read(JsonValue v, QStringList &out, const Field &, const Table &)
    {
        out.clear();
        if (v.isArray())
            v.forEachItem([&](JsonValue element) { out.append(textForm(element)); });
        else if (v.isString() && !v.string().empty())
            out = QStringList{textForm(v)};
    }
};
} // namespace

// The last row is no key of the reply; readJson() below sets data itself.
constexpr record::Field kSystemConfigFields[] = {
    TAVRIX_FIELD(SystemConfig, logo, "logo", Text),
    TAVRIX_FIELD(SystemConfig, isEmailVerify, "is_email_verify", Int),
    TAVRIX_FIELD(SystemConfig, emailWhitelistSuffix, "email_whitelist_suffix", SuffixList),
    TAVRIX_FIELD(SystemConfig, siteName, "site_name", Text),
    TAVRIX_FIELD(SystemConfig, siteDescription, "site_description", Text),
    TAVRIX_FIELD(SystemConfig, appName, "app_name", Text),
    TAVRIX_FIELD(SystemConfig, appDescription, "app_description", Text),
    TAVRIX_FIELD(SystemConfig, customHtml, "custom_html", Text),
    TAVRIX_FIELD(SystemConfig, inviteLink, "invite_link", Text),
    TAVRIX_SHOWN(SystemConfig, data),
};
constexpr record::Table kSystemConfigTable{"SystemConfig", kSystemConfigFields,
                                           panel_rules::tableNotObject, "site settings"};

void readJson(record::JsonValue json, SystemConfig &value)
{
    // Runs before data is set, so if it throws, data keeps its earlier content.
    record::readRecord(json, kSystemConfigTable, &value);
    value.data = json.tree(); // the whole object, for the keys nobody names
}

SystemConfig systemConfigFromJson(const Json &json)
{
    SystemConfig config;
    readJson(record::JsonValue(json), config);
    return config;
}

QString SystemConfig::toString() const
{
    return record::recordString(kSystemConfigTable, this);
}
