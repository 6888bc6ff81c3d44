#include "views/core_settings/dns_rows.h"

#include "providers/config_cells.h"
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
    return context()->config().patchClashConfig()->value().dns;
}

void DnsRows::updateDns(const std::function<void(Dns &)> &change) const
{
    context()->config().patchClashConfig()->update([&change](ClashConfig config) {
        change(config.dns);
        return config;
    });
}

std::vector<StateCell *> DnsRows::watched(CoreSettingsContext &context) const
{
    return {context.config().patchClashConfig(), context.config().overrideDns()};
}

std::vector<SettingsRows::Row> DnsRows::makeRows()
{
    // Fields of the DNS record and of its fallback filter, reached by one accessor each.
    using BoolField = std::function<bool &(Dns &)>;
    using TextField = std::function<QString &(Dns &)>;
    using ListField = std::function<QStringList &(Dns &)>;

    const auto switchRow = [this](QString id, QString section, QString title, bool fixed,
                                  QString subtitleKey, BoolField field) {
        Row row{.id = std::move(id),
                .kind = Switch,
                .section = std::move(section),
                .title = std::move(title),
                .fixedTitle = fixed,
                .subtitleKey = std::move(subtitleKey)};
        row.value = [this, field] {
            Dns copy = dns();
            return QVariant(field(copy));
        };
        row.write = [this, field](const QVariant &value) {
            updateDns([&](Dns &d) { field(d) = value.toBool(); });
        };
        return row;
    };
    const auto textRow = [this](QString id, QString section, QString title, bool fixed,
                                TextField field) {
        Row row{.id = std::move(id),
                .kind = Text,
                .section = std::move(section),
                .title = title,
                .fixedTitle = fixed};
        row.value = [this, field] {
            Dns copy = dns();
            return QVariant(field(copy));
        };
        row.subtitle = [this, field] {
            Dns copy = dns();
            return field(copy);
        };
        row.write = [this, field](const QVariant &value) {
            updateDns([&](Dns &d) { field(d) = value.toString(); });
        };
        row.check = [title](const QString &text) { return checkText(title, text); };
        return row;
    };
    const auto listRow = [this](QString id, QString section, QString title, bool fixed,
                                QString subtitleKey, ListField field) {
        Row row{.id = std::move(id),
                .kind = List,
                .section = std::move(section),
                .title = std::move(title),
                .fixedTitle = fixed,
                .subtitleKey = std::move(subtitleKey)};
        row.value = [this, field] {
            Dns copy = dns();
            return QVariant(field(copy));
        };
        row.write = [this, field](const QVariant &value) {
            updateDns([&](Dns &d) { field(d) = value.toStringList(); });
        };
        return row;
    };

    std::vector<Row> rows;

    Row override{.id = QStringLiteral("overrideDns"),
                 .kind = Switch,
                 .title = QStringLiteral("overrideDns"),
                 .subtitleKey = QStringLiteral("overrideDnsDesc")};
    override.value = [this] { return QVariant(context()->config().overrideDns()->value()); };
    override.write = [this](const QVariant &value) {
        context()->config().overrideDns()->setValue(value.toBool());
    };
    rows.push_back(std::move(override));

    rows.push_back(switchRow(QStringLiteral("status"), kOptions, QStringLiteral("status"), false,
                             QStringLiteral("statusDesc"),
                             [](Dns &d) -> bool & { return d.enable; }));
    rows.push_back(textRow(QStringLiteral("listen"), kOptions, QStringLiteral("listen"), false,
                           [](Dns &d) -> QString & { return d.listen; }));

    Row cache{.id = QStringLiteral("cacheAlgorithm"),
              .kind = Options,
              .section = kOptions,
              .title = QStringLiteral("cacheAlgorithm")};
    cache.options = [] { return textOptions({QStringLiteral("arc"), QStringLiteral("lru")}); };
    cache.current = [this] { return QVariant(nameOf(dns().cacheAlgorithm)); };
    cache.subtitle = [this] { return nameOf(dns().cacheAlgorithm); };
    cache.write = [this](const QVariant &value) {
        if (const auto algorithm = enumTryFromName<CacheAlgorithm>(value.toString().toStdString()))
            updateDns([&](Dns &d) { d.cacheAlgorithm = *algorithm; });
    };
    rows.push_back(std::move(cache));

    rows.push_back(switchRow(QStringLiteral("useHosts"), kOptions, QStringLiteral("useHosts"),
                             false, {}, [](Dns &d) -> bool & { return d.useHosts; }));
    rows.push_back(switchRow(QStringLiteral("useSystemHosts"), kOptions,
                             QStringLiteral("useSystemHosts"), false, {},
                             [](Dns &d) -> bool & { return d.useSystemHosts; }));
    rows.push_back(switchRow(QStringLiteral("ipv6"), kOptions, QStringLiteral("IPv6"), true, {},
                             [](Dns &d) -> bool & { return d.ipv6; }));
    rows.push_back(switchRow(
        QStringLiteral("respectRules"), kOptions, QStringLiteral("respectRules"), false,
        QStringLiteral("respectRulesDesc"), [](Dns &d) -> bool & { return d.respectRules; }));
    rows.push_back(switchRow(QStringLiteral("preferH3"), kOptions, QStringLiteral("PreferH3"), true,
                             QStringLiteral("preferH3Desc"),
                             [](Dns &d) -> bool & { return d.preferH3; }));

    Row mode{.id = QStringLiteral("dnsMode"),
             .kind = Options,
             .section = kOptions,
             .title = QStringLiteral("dnsMode")};
    mode.options = [] {
        QVariantList options;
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

    rows.push_back(textRow(QStringLiteral("fakeIpRange"), kOptions, QStringLiteral("fakeipRange"),
                           false, [](Dns &d) -> QString & { return d.fakeIpRange; }));
    rows.push_back(textRow(QStringLiteral("fakeIpRangeV6"), kOptions,
                           QStringLiteral("fakeipRangeV6"), false,
                           [](Dns &d) -> QString & { return d.fakeIpRangeV6; }));

    // Rule, the third filter mode, is not offered; stored, it leaves both choices unmarked.
    Row filterMode{.id = QStringLiteral("fakeIpFilterMode"),
                   .kind = Options,
                   .section = kOptions,
                   .title = QStringLiteral("fakeIpFilterMode")};
    filterMode.options = [] {
        return textOptions({QStringLiteral("blacklist"), QStringLiteral("whitelist")});
    };
    filterMode.optionTexts = [] {
        return textOptions({text(QStringLiteral("blacklist")), text(QStringLiteral("whitelist"))});
    };
    filterMode.current = [this] { return QVariant(nameOf(dns().fakeIpFilterMode)); };
    filterMode.write = [this](const QVariant &value) {
        if (const auto picked = enumTryFromName<FilterMode>(value.toString().toStdString()))
            updateDns([&](Dns &d) { d.fakeIpFilterMode = *picked; });
    };
    rows.push_back(std::move(filterMode));

    rows.push_back(listRow(QStringLiteral("fakeIpFilter"), kOptions, QStringLiteral("fakeipFilter"),
                           false, {}, [](Dns &d) -> QStringList & { return d.fakeIpFilter; }));

    Row ttl{.id = QStringLiteral("fakeIpTtl"),
            .kind = Integer,
            .section = kOptions,
            .title = QStringLiteral("fakeipTtl")};
    ttl.value = [this] { return QVariant(QString::number(dns().fakeIpTtl)); };
    ttl.subtitle = [this] { return QString::number(dns().fakeIpTtl); };
    ttl.check = [](const QString &typed) {
        return checkInteger(text(QStringLiteral("fakeipTtl")), typed);
    };
    ttl.write = [this](const QVariant &value) {
        if (const auto number = parseInteger(value.toString()))
            updateDns([&](Dns &d) { d.fakeIpTtl = *number; });
    };
    rows.push_back(std::move(ttl));

    rows.push_back(listRow(QStringLiteral("defaultNameserver"), kOptions,
                           QStringLiteral("defaultNameserver"), false,
                           QStringLiteral("defaultNameserverDesc"),
                           [](Dns &d) -> QStringList & { return d.defaultNameserver; }));

    Row policy{.id = QStringLiteral("nameserverPolicy"),
               .kind = Map,
               .section = kOptions,
               .title = QStringLiteral("nameserverPolicy"),
               .subtitleKey = QStringLiteral("nameserverPolicyDesc")};
    policy.value = [this] { return QVariant(entriesOf(dns().nameserverPolicy)); };
    policy.write = [this](const QVariant &value) {
        updateDns([&](Dns &d) { d.nameserverPolicy = mapOf<OrderedMap<QString>>(value.toList()); });
    };
    rows.push_back(std::move(policy));

    rows.push_back(listRow(QStringLiteral("nameserver"), kOptions, QStringLiteral("nameserver"),
                           false, QStringLiteral("nameserverDesc"),
                           [](Dns &d) -> QStringList & { return d.nameserver; }));
    rows.push_back(listRow(QStringLiteral("fallback"), kOptions, QStringLiteral("fallback"), false,
                           QStringLiteral("fallbackDesc"),
                           [](Dns &d) -> QStringList & { return d.fallback; }));
    rows.push_back(listRow(QStringLiteral("proxyServerNameserver"), kOptions,
                           QStringLiteral("proxyNameserver"), false,
                           QStringLiteral("proxyNameserverDesc"),
                           [](Dns &d) -> QStringList & { return d.proxyServerNameserver; }));
    rows.push_back(listRow(QStringLiteral("directNameserver"), kOptions,
                           QStringLiteral("directNameserver"), false,
                           QStringLiteral("directNameserverDesc"),
                           [](Dns &d) -> QStringList & { return d.directNameserver; }));

    // Shown only while there is a direct nameserver for it to follow.
    Row follow = switchRow(QStringLiteral("directNameserverFollowPolicy"), kOptions,
                           QStringLiteral("directNameserverFollowPolicy"), false, {},
                           [](Dns &d) -> bool & { return d.directNameserverFollowPolicy; });
    follow.shown = [this] { return !dns().directNameserver.isEmpty(); };
    rows.push_back(std::move(follow));

    rows.push_back(switchRow(QStringLiteral("geoip"), kFallbackFilter, QStringLiteral("Geoip"),
                             true, {}, [](Dns &d) -> bool & { return d.fallbackFilter.geoip; }));
    rows.push_back(textRow(QStringLiteral("geoipCode"), kFallbackFilter,
                           QStringLiteral("geoipCode"), false,
                           [](Dns &d) -> QString & { return d.fallbackFilter.geoipCode; }));
    rows.push_back(listRow(QStringLiteral("geosite"), kFallbackFilter, QStringLiteral("Geosite"),
                           true, {},
                           [](Dns &d) -> QStringList & { return d.fallbackFilter.geosite; }));
    rows.push_back(listRow(QStringLiteral("ipcidr"), kFallbackFilter, QStringLiteral("ipcidr"),
                           false, {},
                           [](Dns &d) -> QStringList & { return d.fallbackFilter.ipcidr; }));
    rows.push_back(listRow(QStringLiteral("domain"), kFallbackFilter, QStringLiteral("domain"),
                           false, {},
                           [](Dns &d) -> QStringList & { return d.fallbackFilter.domain; }));
    return rows;
}
