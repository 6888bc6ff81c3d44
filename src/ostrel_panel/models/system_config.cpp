#include "ostrel_panel/models/system_config.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString SystemConfig::toString() const
{
    return RecordPrinter("SystemConfig")
        .field("logo", logo)
        .field("isEmailVerify", isEmailVerify)
        .field("emailWhitelistSuffix", emailWhitelistSuffix)
        .field("siteName", siteName)
        .field("siteDescription", siteDescription)
        .field("appName", appName)
        .field("appDescription", appDescription)
        .field("customHtml", customHtml)
        .field("inviteLink", inviteLink)
        .field("data", data)
        .toString();
}

SystemConfig systemConfigFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("site settings"));
    SystemConfig config;
    config.logo = readText(json, "logo");
    config.isEmailVerify = readInt(json, "is_email_verify", 0);
    // A text is one suffix entry as it is; it is not split.
    config.emailWhitelistSuffix = readTextList(
        json, "email_whitelist_suffix", [](const QString &text) { return QStringList{text}; });
    config.siteName = readText(json, "site_name");
    config.siteDescription = readText(json, "site_description");
    config.appName = readText(json, "app_name");
    config.appDescription = readText(json, "app_description");
    config.customHtml = readText(json, "custom_html");
    config.inviteLink = readText(json, "invite_link");
    config.data = json;
    return config;
}
