/*
 * Builds the settings rows for the DNS part of the stored configuration and ties each to its value
 * through small functions that read and write it. Plain fields go through the local helper dnsRow,
 * while the choices and the policy map are put together by hand, with dns() for reading and
 * updateDns() for writing. The hand-built functions read the cell when they are called, so they
 * give the present value and not the one from when the row was built. The override switch is the
 * exception in storage: it has a cell of its own.
 */
#include "views/core_settings/dns_rows.h"

#include "cells/config_cells.h"
#include "views/core_settings/row_access.h"

using namespace row_access;

namespace {
const QString kOptions = QStringLiteral("options");
const QString kFallbackFilter = QStringLiteral("fallbackFilter");
} // namespace

DnsRows::DnsRows(QObject *parent)
    : SettingsRows(parent)
{
}

const Dns &DnsRows::dns() const
{
    // This hands out a reference and not a copy, so read what is needed at once and do not keep it
    // across an update.
    return context()->config().patchClashConfig()->value().dns;
}

void DnsRows::updateDns(const std::function<void(Dns &)> &change) const
{
    // The function takes the whole configuration by value, changes its DNS part and returns it, so
    // the other sections go back as they were. `change` is captured by reference, which relies on
    // update() calling the function before it returns.
    context()->config().patchClashConfig()->update([&change](ClashConfig config) {
        change(config.dns);
        return config;
    });
}

std::vector<StateCell *> DnsRows::watched(CoreSettingsSource &context) const
{
    // The rows read from both cells: the override switch from overrideDns, the others from the
    // patch configuration. A row added over a third cell needs that cell listed here as well.
    return {context.config().patchClashConfig(), context.config().overrideDns()};
}

std::vector<SettingsRows::Row> DnsRows::makeRows()
{
    ValueCell<ClashConfig> *patch = context()->config().patchClashConfig();
    // A row over one field of the DNS record; `field` reaches it in the record.
    const auto dnsRow = [patch](QString id, QString section, QString title, bool fixed,
                                QString subtitleKey, auto field) {
        // A title passed with `fixed` set is a literal name such as IPv6; the others are message
        // keys. No kind is named here, unlike in the rows built by hand below.
        Row row{.id = std::move(id),
                .section = std::move(section),
                .title = std::move(title),
                .fixedTitle = fixed,
                .subtitleKey = std::move(subtitleKey)};
        // The accessor is generic so that it can reach the field in a const and in a changeable
        // configuration alike. The `auto &` return matters: without the reference a write would
        // land in a copy of the field and be lost.
        return fieldRow(
            std::move(row), patch, [field](auto &config) -> auto & { return field(config.dns); });
    };

    std::vector<Row> rows;
    // This switch writes to its own cell, and nothing below tests it, so the DNS fields can be
    // edited whichever way it stands.
    rows.push_back(overrideRow(QStringLiteral("overrideDns"), QStringLiteral("overrideDns"),
                               QStringLiteral("overrideDnsDesc"),
                               context()->config().overrideDns()));
    rows.push_back(dnsRow(
        QStringLiteral("status"), kOptions, QStringLiteral("status"), false,
        QStringLiteral("statusDesc"), [](auto &d) -> auto & { return d.enable; }));
    rows.push_back(dnsRow(
        QStringLiteral("listen"), kOptions, QStringLiteral("listen"), false, {},
        [](auto &d) -> auto & { return d.listen; }));

    // Designated initializers must follow the order in which Row declares its members, here and in
    // the rows below.
    Row cache{.id = QStringLiteral("cacheAlgorithm"),
              .kind = Options,
              .section = kOptions,
              .title = QStringLiteral("cacheAlgorithm")};
    // The choices are listed by hand, so a new CacheAlgorithm value would not appear until its
    // name is added. Each name has to match the enum's name, since the write below parses it back.
    cache.options = [] { return textOptions({QStringLiteral("arc"), QStringLiteral("lru")}); };
    // These functions capture `this`, so the rows must not be used after this object is gone.
    cache.current = [this] { return QVariant(nameOf(dns().cacheAlgorithm)); };
    cache.subtitle = [this] { return nameOf(dns().cacheAlgorithm); };
    cache.write = [this](const QVariant &value) {
        // A name that does not parse leaves the configuration untouched. Picking "lru" parses to
        // that enum value, and only then is the record updated.
        if (const auto algorithm = enumTryFromName<CacheAlgorithm>(value.toString().toStdString()))
            updateDns([&](Dns &d) { d.cacheAlgorithm = *algorithm; });
    };
    rows.push_back(std::move(cache));

    rows.push_back(dnsRow(
        QStringLiteral("useHosts"), kOptions, QStringLiteral("useHosts"), false, {},
        [](auto &d) -> auto & { return d.useHosts; }));
    rows.push_back(dnsRow(
        QStringLiteral("useSystemHosts"), kOptions, QStringLiteral("useSystemHosts"), false, {},
        [](auto &d) -> auto & { return d.useSystemHosts; }));
    rows.push_back(dnsRow(
        QStringLiteral("ipv6"), kOptions, QStringLiteral("IPv6"), true, {},
        [](auto &d) -> auto & { return d.ipv6; }));
    rows.push_back(dnsRow(
        QStringLiteral("respectRules"), kOptions, QStringLiteral("respectRules"), false,
        QStringLiteral("respectRulesDesc"), [](auto &d) -> auto & { return d.respectRules; }));
    rows.push_back(dnsRow(
        QStringLiteral("preferH3"), kOptions, QStringLiteral("PreferH3"), true,
        QStringLiteral("preferH3Desc"), [](auto &d) -> auto & { return d.preferH3; }));

    Row mode{.id = QStringLiteral("dnsMode"),
             .kind = Options,
             .section = kOptions,
             .title = QStringLiteral("dnsMode")};
    mode.options = [] {
        QVariantList options;
        // Walks the enum itself, so a new DnsMode value is offered without a change here.
        for (DnsMode value : enumValues<DnsMode>())
            options << nameOf(value);
        return options;
    };
    mode.current = [this] { return QVariant(nameOf(dns().enhancedMode)); };
    mode.subtitle = [this] { return nameOf(dns().enhancedMode); };
    mode.write = [this](const QVariant &value) {
        if (const auto picked = enumTryFromName<DnsMode>(value.toString().toStdString()))
            updateDns([&](Dns &d) { d.enhancedMode = *picked; });
    };
    rows.push_back(std::move(mode));

    // The id and the title key are separate strings and may be spelled differently, as fakeIpRange
    // and fakeipRange are here; changing one does not call for changing the other.
    rows.push_back(dnsRow(
        QStringLiteral("fakeIpRange"), kOptions, QStringLiteral("fakeipRange"), false, {},
        [](auto &d) -> auto & { return d.fakeIpRange; }));
    rows.push_back(dnsRow(
        QStringLiteral("fakeIpRangeV6"), kOptions, QStringLiteral("fakeipRangeV6"), false, {},
        [](auto &d) -> auto & { return d.fakeIpRangeV6; }));

    // Rule, the third filter mode, is not offered; stored, it leaves both choices unmarked.
    Row filterMode{.id = QStringLiteral("fakeIpFilterMode"),
                   .kind = Options,
                   .section = kOptions,
                   .title = QStringLiteral("fakeIpFilterMode")};
    // The options are the names that are stored, while optionTexts below holds what is displayed
    // for them. The two lists are paired by position, so they need the same length and order.
    filterMode.options = [] {
        return textOptions({QStringLiteral("blacklist"), QStringLiteral("whitelist")});
    };
    filterMode.optionTexts = [] {
        // The texts are looked up inside the function and not when the row is built, so a call
        // after a change of language gives the new wording.
        return textOptions({text(QStringLiteral("blacklist")), text(QStringLiteral("whitelist"))});
    };
    filterMode.current = [this] { return QVariant(nameOf(dns().fakeIpFilterMode)); };
    filterMode.write = [this](const QVariant &value) {
        if (const auto picked = enumTryFromName<FilterMode>(value.toString().toStdString()))
            updateDns([&](Dns &d) { d.fakeIpFilterMode = *picked; });
    };
    rows.push_back(std::move(filterMode));

    rows.push_back(dnsRow(
        QStringLiteral("fakeIpFilter"), kOptions, QStringLiteral("fakeipFilter"), false, {},
        [](auto &d) -> auto & { return d.fakeIpFilter; }));

    rows.push_back(dnsRow(
        QStringLiteral("fakeIpTtl"), kOptions, QStringLiteral("fakeipTtl"), false, {},
        [](auto &d) -> auto & { return d.fakeIpTtl; }));

    rows.push_back(dnsRow(
        QStringLiteral("defaultNameserver"), kOptions, QStringLiteral("defaultNameserver"), false,
        QStringLiteral("defaultNameserverDesc"),
        [](auto &d) -> auto & { return d.defaultNameserver; }));

    Row policy{.id = QStringLiteral("nameserverPolicy"),
               .kind = Map,
               .section = kOptions,
               .title = QStringLiteral("nameserverPolicy"),
               .subtitleKey = QStringLiteral("nameserverPolicyDesc")};
    // The map is handed to the editor as a list of entries and comes back as one; entriesOf and
    // mapOf are the two directions of that conversion.
    policy.value = [this] { return QVariant(entriesOf(dns().nameserverPolicy)); };
    policy.write = [this](const QVariant &value) {
        // The edited list replaces the whole policy, so an entry missing from it is removed.
        // OrderedMap keeps the entries in the order of the list.
        updateDns([&](Dns &d) { d.nameserverPolicy = mapOf<OrderedMap<QString>>(value.toList()); });
    };
    rows.push_back(std::move(policy));

    rows.push_back(dnsRow(
        QStringLiteral("nameserver"), kOptions, QStringLiteral("nameserver"), false,
        QStringLiteral("nameserverDesc"), [](auto &d) -> auto & { return d.nameserver; }));
    rows.push_back(dnsRow(
        QStringLiteral("fallback"), kOptions, QStringLiteral("fallback"), false,
        QStringLiteral("fallbackDesc"), [](auto &d) -> auto & { return d.fallback; }));
    rows.push_back(dnsRow(
        QStringLiteral("proxyServerNameserver"), kOptions, QStringLiteral("proxyNameserver"), false,
        QStringLiteral("proxyNameserverDesc"),
        [](auto &d) -> auto & { return d.proxyServerNameserver; }));
    rows.push_back(dnsRow(
        QStringLiteral("directNameserver"), kOptions, QStringLiteral("directNameserver"), false,
        QStringLiteral("directNameserverDesc"),
        [](auto &d) -> auto & { return d.directNameserver; }));

    // Shown only while there is a direct nameserver for it to follow.
    Row follow = dnsRow(
        QStringLiteral("directNameserverFollowPolicy"), kOptions,
        QStringLiteral("directNameserverFollowPolicy"), false, {},
        [](auto &d) -> auto & { return d.directNameserverFollowPolicy; });
    // With an empty directNameserver list the row is hidden, but its stored flag stays as it is
    // and shows again once a server is added.
    follow.shown = [this] { return !dns().directNameserver.isEmpty(); };
    rows.push_back(std::move(follow));

    // From here on the rows belong to the second section, and their accessors reach one level
    // deeper, into the fallbackFilter record within the DNS record.
    rows.push_back(dnsRow(
        QStringLiteral("geoip"), kFallbackFilter, QStringLiteral("Geoip"), true, {},
        [](auto &d) -> auto & { return d.fallbackFilter.geoip; }));
    rows.push_back(dnsRow(
        QStringLiteral("geoipCode"), kFallbackFilter, QStringLiteral("geoipCode"), false, {},
        [](auto &d) -> auto & { return d.fallbackFilter.geoipCode; }));
    rows.push_back(dnsRow(
        QStringLiteral("geosite"), kFallbackFilter, QStringLiteral("Geosite"), true, {},
        [](auto &d) -> auto & { return d.fallbackFilter.geosite; }));
    rows.push_back(dnsRow(
        QStringLiteral("ipcidr"), kFallbackFilter, QStringLiteral("ipcidr"), false, {},
        [](auto &d) -> auto & { return d.fallbackFilter.ipcidr; }));
    rows.push_back(dnsRow(
        QStringLiteral("domain"), kFallbackFilter, QStringLiteral("domain"), false, {},
        [](auto &d) -> auto & { return d.fallbackFilter.domain; }));
    return rows;
}
