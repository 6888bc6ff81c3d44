/*
 * Builds the tables of three settings pages: the sniffer, NTP and experimental parts of one
 * ClashConfig record. Each makeRows starts with a switch for the page's override flag, which has a
 * cell of its own, and adds rows that edit fields of the record in the patchClashConfig cell.
 * Writing such a field stores a changed copy of the whole record in that cell. Since watched names
 * both cells, the base class then reads the rows again and the page follows. The functions in the
 * rows keep plain pointers to the cells, so a table is good only for the context it was made from.
 */
#include "views/core_settings/sniffer_rows.h"

#include "cells/config_cells.h"
#include "views/core_settings/row_access.h"

using namespace row_access;

namespace {
// Message key of the section header, shared by the rows of the three pages; the override switches
// carry no section and stand above it.
const QString kSnifferOptions = QStringLiteral("options");

// A switch row over the flag `field` of the record `record` of the configuration that `patch`
// holds.
template <typename Record>
SettingsRows::Row fieldSwitch(QString id, QString title, QString subtitle,
                              ValueCell<ClashConfig> *patch, Record ClashConfig::*record,
                              bool Record::*field)
{
    // No kind is given, because fieldRow derives it from the field's type: a bool makes a switch.
    // An empty subtitle leaves the row without a second line.
    SettingsRows::Row row{.id = std::move(id),
                          .section = kSnifferOptions,
                          .title = std::move(title),
                          .subtitleKey = std::move(subtitle)};
    // The two member pointers are followed one after the other: &ClashConfig::sniffer with
    // &Sniffer::enable reaches config.sniffer.enable. `auto &` lets the same function serve a
    // constant record for reading and a copy for writing. Captured by value, since the row
    // outlives this call.
    return fieldRow(
        std::move(row), patch, [=](auto &config) -> auto & { return (config.*record).*field; });
}
} // namespace

SnifferRows::SnifferRows(QObject *parent)
    : SettingsRows(parent)
{
}

// Splits at commas, trims the pieces and drops the empty ones, keeping the order: "80, ,
// 8080-8880" gives "80" and "8080-8880". The pieces stay texts, so a range is one entry. An empty
// text gives an empty list.
QStringList SnifferRows::parsePorts(const QString &text)
{
    QStringList ports;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const QString port = piece.trimmed();
        if (!port.isEmpty())
            ports << port;
    }
    return ports;
}

std::vector<StateCell *> SnifferRows::watched(CoreSettingsSource &context) const
{
    // Both cells the rows read have to be here, or their changes would not reach the page. The
    // first one also reports changes to other parts of the configuration; refresh then finds equal
    // snapshots and announces nothing.
    return {context.config().patchClashConfig(), context.config().overrideSniffer()};
}

std::vector<SettingsRows::Row> SnifferRows::makeRows()
{
    // The context is set at this point: setContext stores it before it asks for the table, and
    // does not ask without one.
    ValueCell<ClashConfig> *patch = context()->config().patchClashConfig();
    std::vector<Row> rows;
    rows.push_back(overrideRow(QStringLiteral("overrideSniffer"), QStringLiteral("overrideSniffer"),
                               QStringLiteral("overrideSnifferDesc"),
                               context()->config().overrideSniffer()));
    rows.push_back(fieldSwitch(QStringLiteral("snifferStatus"), QStringLiteral("snifferStatus"),
                               QStringLiteral("snifferStatusDesc"), patch, &ClashConfig::sniffer,
                               &Sniffer::enable));
    rows.push_back(fieldSwitch(QStringLiteral("forceDnsMapping"), QStringLiteral("forceDnsMapping"),
                               {}, patch, &ClashConfig::sniffer, &Sniffer::forceDnsMapping));
    rows.push_back(fieldSwitch(QStringLiteral("parsePureIp"), QStringLiteral("parsePureIp"), {},
                               patch, &ClashConfig::sniffer, &Sniffer::parsePureIp));
    rows.push_back(fieldSwitch(QStringLiteral("overrideDestination"),
                               QStringLiteral("overrideDestination"), {}, patch,
                               &ClashConfig::sniffer, &Sniffer::overrideDest));

    // One port row per protocol. `key` finds its entry in the sniff map, `placeholder` stands in
    // the second line while no ports are stored, and `defaultFlag` is the override flag shown
    // while none is stored.
    struct Protocol {
        const char *id;
        const char *key;
        const char *title;
        const char *placeholder;
        bool defaultFlag;
    };
    static constexpr Protocol protocols[] = {
        {"httpPortSniffer", "HTTP", "httpPortSniffer", "80, 8080-8880", true},
        {"tlsPortSniffer", "TLS", "tlsPortSniffer", "443, 8443", false},
        {"quicPortSniffer", "QUIC", "quicPortSniffer", "443, 8443", false},
    };
    for (const Protocol &protocol : protocols) {
        // Made into strings here and copied into the functions below, which run long after the
        // loop has moved on.
        const QString key = QString::fromLatin1(protocol.key);
        const QString title = QString::fromLatin1(protocol.title);
        const QString placeholder = QString::fromLatin1(protocol.placeholder);
        const bool defaultFlag = protocol.defaultFlag;
        Row row{.id = QString::fromLatin1(protocol.id),
                .kind = Ports,
                .section = kSnifferOptions,
                .title = title,
                .customDialog = QStringLiteral("ports")};
        // A missing entry and one without ports look the same here. TLS then shows "443, 8443",
        // though those ports are not stored and the dialog's field starts empty.
        row.subtitle = [patch, key, placeholder] {
            const SnifferConfig *found = patch->value().sniffer.sniff.find(key);
            return found && !found->ports.isEmpty() ? found->ports.join(QStringLiteral(", "))
                                                    : placeholder;
        };
        // Gives an invalid value for a missing entry and an empty text for an entry without ports,
        // so the snapshot tells them apart even though the second line does not.
        row.value = [patch, key] {
            const SnifferConfig *found = patch->value().sniffer.sniff.find(key);
            return found ? QVariant(found->ports.join(QStringLiteral(", "))) : QVariant();
        };
        // The flag falls back to the protocol's default in two cases: no entry, or an entry
        // without a flag. For HTTP both give true, while a stored false stays false.
        row.customSeed = [patch, key, title, defaultFlag] {
            const SnifferConfig *found = patch->value().sniffer.sniff.find(key);
            return QVariantMap{{QStringLiteral("title"), text(title)},
                               {QStringLiteral("value"),
                                found ? found->ports.join(QStringLiteral(", ")) : QString()},
                               {QStringLiteral("overrideDest"),
                                found ? found->overrideDest.value_or(defaultFlag) : defaultFlag}};
        };
        // The answer is {value: ports text, overrideDest: flag}.
        row.writeCustom = [patch, key](const QVariant &answer) {
            const QVariantMap given = answer.toMap();
            // An answer of "443, 8443" with the flag on becomes the ports "443" and "8443" and
            // overrideDest true. A key missing from the answer reads as an empty text or false.
            // The flag is set either way, so the entry built here does not depend on defaultFlag.
            SnifferConfig next{.ports = parsePorts(given.value(QStringLiteral("value")).toString()),
                               .overrideDest =
                                   given.value(QStringLiteral("overrideDest")).toBool()};
            // The function receives a copy of the record and returns it changed, so the rest of
            // the configuration is carried over as it was.
            patch->update([&](ClashConfig config) {
                config.sniffer.sniff.insert(key, next);
                return config;
            });
        };
        rows.push_back(std::move(row));
    }

    // The id doubles as the message key of the title. The QStringList field makes fieldRow choose
    // a list row; as no listDefault is set, these rows offer no reset.
    const auto listRow = [patch](const QString &id, QStringList Sniffer::*field) {
        return fieldRow(
            Row{.id = id, .section = kSnifferOptions, .title = id},
            patch, [field](auto &config) -> auto & { return config.sniffer.*field; });
    };
    rows.push_back(listRow(QStringLiteral("forceDomain"), &Sniffer::forceDomain));
    rows.push_back(listRow(QStringLiteral("skipDomain"), &Sniffer::skipDomain));
    rows.push_back(listRow(QStringLiteral("skipSrcAddress"), &Sniffer::skipSrcAddress));
    rows.push_back(listRow(QStringLiteral("skipDstAddress"), &Sniffer::skipDstAddress));
    return rows;
}

NtpRows::NtpRows(QObject *parent)
    : SettingsRows(parent)
{
}

// The order matters: it is the order of the options, and the first entry is the reset value of the
// custom dialog. The list is made on the first call and kept, so the reference stays valid.
const QStringList &NtpRows::serverPresets()
{
    static const QStringList presets{
        QStringLiteral("ntp.aliyun.com"), QStringLiteral("time.apple.com"),
        QStringLiteral("time.windows.com"), QStringLiteral("time.cloudflare.com"),
        QStringLiteral("pool.ntp.org")};
    return presets;
}

std::vector<StateCell *> NtpRows::watched(CoreSettingsSource &context) const
{
    return {context.config().patchClashConfig(), context.config().overrideNtp()};
}

std::vector<SettingsRows::Row> NtpRows::makeRows()
{
    ValueCell<ClashConfig> *patch = context()->config().patchClashConfig();
    // Lets the server row's two writers state just their change to the Ntp part, while the copying
    // and storing of the whole record stays in one place.
    const auto updateNtp = [patch](const std::function<void(Ntp &)> &change) {
        patch->update([&change](ClashConfig config) {
            change(config.ntp);
            return config;
        });
    };
    std::vector<Row> rows;
    rows.push_back(overrideRow(QStringLiteral("overrideNtp"), QStringLiteral("overrideNtp"),
                               QStringLiteral("overrideNtpDesc"),
                               context()->config().overrideNtp()));
    rows.push_back(fieldSwitch(QStringLiteral("ntpStatus"), QStringLiteral("ntpStatus"),
                               QStringLiteral("ntpStatusDesc"), patch, &ClashConfig::ntp,
                               &Ntp::enable));
    rows.push_back(fieldSwitch(QStringLiteral("writeToSystem"), QStringLiteral("writeToSystem"),
                               QStringLiteral("writeToSystemDesc"), patch, &ClashConfig::ntp,
                               &Ntp::writeToSystem));

    // Two ways lead to the same field: a preset is picked and written by `write`, and any other
    // server is typed in the row's own dialog and written by `writeCustom`. customOption links
    // them, as picking the marker opens the dialog.
    Row server{.id = QStringLiteral("ntpServer"),
               .kind = Options,
               .section = kSnifferOptions,
               .title = QStringLiteral("ntpServer"),
               .customOption = customMarker(),
               .customDialog = QStringLiteral("input")};
    // Options and their texts are parallel lists, so both append the custom entry last: five
    // presets and one more make six in each.
    server.options = [] { return textOptions(serverPresets() + QStringList{customMarker()}); };
    server.optionTexts = [] {
        return textOptions(serverPresets() + QStringList{text(QStringLiteral("customUrl"))});
    };
    // A stored server that is not a preset marks the custom entry as current; the subtitle still
    // shows the server itself.
    server.current = [patch] {
        const QString current = patch->value().ntp.server;
        return QVariant(serverPresets().contains(current) ? current : customMarker());
    };
    server.subtitle = [patch] { return patch->value().ntp.server; };
    server.write = [updateNtp](const QVariant &value) {
        const QString picked = value.toString();
        // The marker does not get this far through pick, which returns before writing. Other texts
        // outside the presets are ignored, so that this path stores presets alone.
        if (serverPresets().contains(picked))
            updateNtp([&](Ntp &n) { n.server = picked; });
    };
    server.customSeed = [patch] {
        const QString current = patch->value().ntp.server;
        return QVariantMap{
            {QStringLiteral("title"), text(QStringLiteral("customUrl"))},
            {QStringLiteral("value"), serverPresets().contains(current) ? QString() : current},
            {QStringLiteral("resetValue"), serverPresets().first()}};
    };
    // Refuses just the empty text, like a plain text row. submitCustom runs it again before
    // writeCustom, since this dialog's answer is a text.
    server.customCheck = [](const QString &typed) {
        return checkText(QStringLiteral("ntpServer"), typed);
    };
    // Typing the name of a preset is fine: `current` then finds it in the list and marks that
    // preset instead of the custom entry.
    server.writeCustom = [updateNtp](const QVariant &value) {
        const QString typed = value.toString();
        updateNtp([&](Ntp &n) { n.server = typed; });
    };
    rows.push_back(std::move(server));

    // An int field makes fieldRow choose an integer row: "123" is stored as the number 123, while
    // "12.5" gets an error and leaves the record as it was. No range is applied.
    const auto numberRow = [patch](const QString &id, int Ntp::*field) {
        return fieldRow(
            Row{.id = id, .section = kSnifferOptions, .title = id},
            patch, [field](auto &config) -> auto & { return config.ntp.*field; });
    };
    rows.push_back(numberRow(QStringLiteral("ntpPort"), &Ntp::port));
    rows.push_back(numberRow(QStringLiteral("ntpInterval"), &Ntp::interval));
    return rows;
}

ExperimentalRows::ExperimentalRows(QObject *parent)
    : SettingsRows(parent)
{
}

std::vector<StateCell *> ExperimentalRows::watched(CoreSettingsSource &context) const
{
    // The override flag lives outside the configuration record, so watching the record alone would
    // miss its switch.
    return {context.config().patchClashConfig(), context.config().overrideExperimental()};
}

std::vector<SettingsRows::Row> ExperimentalRows::makeRows()
{
    ValueCell<ClashConfig> *patch = context()->config().patchClashConfig();
    std::vector<Row> rows;
    rows.push_back(overrideRow(
        QStringLiteral("overrideExperimental"), QStringLiteral("overrideExperimental"),
        QStringLiteral("overrideExperimentalDesc"), context()->config().overrideExperimental()));
    // The empty braces are the subtitle key: the three switches of this part have a title and no
    // second line.
    rows.push_back(fieldSwitch(QStringLiteral("quicGoDisableGso"),
                               QStringLiteral("quicGoDisableGso"), {}, patch,
                               &ClashConfig::experimental, &Experimental::quicGoDisableGso));
    rows.push_back(fieldSwitch(QStringLiteral("quicGoDisableEcn"),
                               QStringLiteral("quicGoDisableEcn"), {}, patch,
                               &ClashConfig::experimental, &Experimental::quicGoDisableEcn));
    rows.push_back(fieldSwitch(QStringLiteral("dialerIp4pConvert"),
                               QStringLiteral("dialerIp4pConvert"), {}, patch,
                               &ClashConfig::experimental, &Experimental::dialerIp4pConvert));
    return rows;
}
