/*
 * Builds the hub's rows from a constant table, in the table's order, and looks up the texts and
 * page files at each call. No cell is watched, since the rows depend on no stored setting. Without
 * a source the list is empty, because the page files come from it.
 */
#include "views/settings/config_hub_model.h"

#include "l10n/app_localizations.h"
#include "views/settings/settings_source.h"

namespace {

struct Section {
    const char *page;
    // A message key, or the title itself when `literal`.
    const char *title;
    // Set for titles shown as written in every language, such as DNS; the subtitle is a message
    // key in every section.
    bool literal;
    const char *subtitle;
    const char *icon;
    // Passed on unchanged; empty for GeneralSettingsPage and HostsPage.
    const char *reset;
};

// The sections in their order. A page another module provides is found by its name in the
// application's page table.
constexpr Section kSections[]{
    {"GeneralSettingsPage", "general", false, "generalDesc", "build", ""},
    {"NetworkListView", "network", false, "networkDesc", "vpn_key", "network"},
    {"DnsListView", "DNS", true, "dnsDesc", "dns", "dns"},
    {"NtpListView", "NTP", true, "ntpDesc", "access_time", "ntp"},
    {"HostsPage", "Hosts", true, "hostsDesc", "view_list", ""},
    {"SnifferListView", "sniffer", false, "snifferDesc", "radar", "sniffer"},
    {"TunnelListView", "tunnel", false, "tunnelDesc", "swap_horiz", "tunnel"},
    {"ExperimentalListView", "experimental", false, "experimentalDesc", "science", "experimental"},
};

} // namespace

QList<StateCell *> ConfigHubModel::watched(SettingsSource &) const
{
    return {};
}

QVariantList ConfigHubModel::rows() const
{
    QVariantList rows;
    if (!source())
        return rows;
    const AppLocalizations &texts = AppLocalizations::instance();
    for (const Section &section : kSections) {
        const QString title = QString::fromLatin1(section.title);
        // The DNS row, for example, keeps "DNS" as its title, takes its subtitle from the message
        // dnsDesc and carries "dns" as its reset section.
        rows << QVariantMap{
            {QStringLiteral("name"), QString::fromLatin1(section.page)},
            {QStringLiteral("title"), section.literal ? title : texts.messageForKey(title)},
            {QStringLiteral("subtitle"), texts.messageForKey(QLatin1String(section.subtitle))},
            {QStringLiteral("icon"), QString::fromLatin1(section.icon)},
            {QStringLiteral("source"),
             source()->pageSource(QString::fromLatin1(section.page)).toString()},
            {QStringLiteral("reset"), QString::fromLatin1(section.reset)},
        };
    }
    return rows;
}
