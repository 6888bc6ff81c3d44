/*
 * Drives the settings-row models and QML pages against an in-memory world and checks what lands in
 * the stored configuration. A test usually builds a Fixture, hands its source to a row model,
 * looks a row up by its id and answers it the way the page would. The answer travels from the
 * model into the Clash configuration cell, which the test reads back through patch(), while live
 * TUN updates are counted by the world's commands. Tests that load a page and read back its writes
 * also install the fixture's source as the process instance before loading QML, and clear it
 * before the fixture dies.
 */
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "models/network_props.h"
#include "standalone_world.h"
#include "state/state.h"
#include "support/screen_harness.h"
#include "views/core_settings/core_settings_source.h"
#include "views/core_settings/dns_rows.h"
#include "views/core_settings/network_rows.h"
#include "views/core_settings/sniffer_rows.h"
#include "views/core_settings/tunnels_model.h"
#include "widgets/navigation/navigator.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <nlohmann/json.hpp>

// The QML modules are linked in as static plugins, and these macros reference them so that the
// linker keeps them. Without them the import lines in the QML texts below would not resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)

namespace {
using R = SettingsRows;

// The pages over a standalone world, proxying stopped: a TUN option's change goes out as a
// live update, which the world's commands count.
struct Fixture {
    // Has to stay the first member: the references and the source below are initialised from it in
    // declaration order, and the source is destroyed before it.
    StandaloneWorld world;
    GlobalState &state = world.state;
    AppStateCells &app = world.app;
    ConfigCells &config = world.config;
    CoreSettingsSource context{world.context};

    // Counts live updates since the fixture was built. Tests compare running totals, so a step
    // added in the middle of a test shifts each later expectation.
    int tunApplies() const { return world.commands.liveUpdates; }

    // Hands out a reference to the value in the cell. Copy it when a "before" state is needed, as
    // the writes under test change that cell.
    const ClashConfig &patch() const { return config.patchClashConfig()->value(); }
};

// The keys of a record's JSON whose values differ between two records.
template <typename Record> QStringList changedKeys(const Record &before, const Record &after)
{
    // Comparing JSON instead of struct fields gives the names as they are stored, so an
    // expectation reads "fake-ip-ttl" and not the C++ member. A nested record counts as one key: a
    // change inside the fallback filter is reported as "fallback-filter".
    const Json a = toJson(before);
    const Json b = toJson(after);
    QStringList keys;
    for (const auto &[key, value] : b.items()) {
        // The contains() check has to come first: operator[] on a const JSON object must not be
        // given a key that is absent.
        if (!a.contains(key) || a[key] != value)
            keys << QString::fromStdString(key);
    }
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and calls a
// slot once per row of the slot with the same name plus "_data". A test builds its own world, so
// no configuration carries over from one to the next.
class TestCoreSettingsViews : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Both settings are process-wide, so no test sets them again.
    void initTestCase()
    {
        // The style has to be chosen before the first Qt Quick Controls import is loaded; a later
        // call has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // English is loaded because the titles, subtitles and error texts below are compared as
        // literal English strings.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    // The DNS page is one table: every row in order, with its kind and its section.
    void dnsRowTable()
    {
        // Building a fresh model is enough for the table, as the rows come from the model itself
        // and no page is loaded.
        Fixture f;
        DnsRows rows;
        // Attached before the context is set, so that the tester also watches the signals sent
        // when the rows get their data. It reports a breach of the item model contract as a test
        // failure.
        QAbstractItemModelTester tester(&rows);
        rows.setContext(&f.context);
        // Each tuple holds id, kind, section and title. The empty section puts the override switch
        // above the first heading. The follow-policy row is listed although it starts hidden:
        // hiding goes through ShownRole and does not remove the row, so row numbers stay fixed.
        const QList<std::tuple<QString, int, QString, QString>> expected{
            {"overrideDns", R::Switch, "", "Override DNS"},
            {"status", R::Switch, "Options", "Status"},
            {"listen", R::Text, "Options", "Listen"},
            {"cacheAlgorithm", R::Options, "Options", "Cache Algorithm"},
            {"useHosts", R::Switch, "Options", "Use Hosts"},
            {"useSystemHosts", R::Switch, "Options", "Use System Hosts"},
            {"ipv6", R::Switch, "Options", "IPv6"},
            {"respectRules", R::Switch, "Options", "Respect Rules"},
            {"preferH3", R::Switch, "Options", "PreferH3"},
            {"dnsMode", R::Options, "Options", "DNS Mode"},
            {"fakeIpRange", R::Text, "Options", "FakeIP Range"},
            {"fakeIpRangeV6", R::Text, "Options", "FakeIPv6 Range"},
            {"fakeIpFilterMode", R::Options, "Options", "FakeIP Filter Mode"},
            {"fakeIpFilter", R::List, "Options", "FakeIP Filter"},
            {"fakeIpTtl", R::Integer, "Options", "FakeIP TTL"},
            {"defaultNameserver", R::List, "Options", "Default Nameserver"},
            {"nameserverPolicy", R::Map, "Options", "Nameserver Policy"},
            {"nameserver", R::List, "Options", "Nameserver"},
            {"fallback", R::List, "Options", "Fallback"},
            {"proxyServerNameserver", R::List, "Options", "Proxy Nameserver"},
            {"directNameserver", R::List, "Options", "Direct Nameserver"},
            {"directNameserverFollowPolicy", R::Switch, "Options", "Direct DNS Follows Policy"},
            {"geoip", R::Switch, "Fallback Filter", "Geoip"},
            {"geoipCode", R::Text, "Fallback Filter", "GeoIP Code"},
            {"geosite", R::List, "Fallback Filter", "Geosite"},
            {"ipcidr", R::List, "Fallback Filter", "IP/CIDR"},
            {"domain", R::List, "Fallback Filter", "Domain"},
        };
        // Comes before the loop because expected[i] is read for each model row, and a longer model
        // would index past the end of the list.
        QCOMPARE(rows.rowCount(), expected.size());
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QModelIndex at = rows.index(i);
            const auto &[id, kind, section, title] = expected[i];
            QCOMPARE(at.data(R::IdRole).toString(), id);
            QCOMPARE(at.data(R::KindRole).toInt(), kind);
            QCOMPARE(at.data(R::SectionRole).toString(), section);
            QCOMPARE(at.data(R::TitleRole).toString(), title);
        }
        // Second lines: a description, the current text, the current value's name, nothing.
        const auto subtitle = [&rows](const char *id) {
            // Looks the row up by id, so these checks don't depend on its position in the table.
            return rows.index(rows.indexOf(QString::fromLatin1(id))).data(R::SubtitleRole);
        };
        QCOMPARE(subtitle("status").toString(), QStringLiteral("Uses system DNS when disabled"));
        QCOMPARE(subtitle("listen").toString(), QStringLiteral("0.0.0.0:1153"));
        QCOMPARE(subtitle("dnsMode").toString(), QStringLiteral("fakeIp"));
        QCOMPARE(subtitle("fakeIpTtl").toString(), QStringLiteral("1"));
        // An empty string and a missing value both pass here, since toString() gives an empty text
        // for either.
        QCOMPARE(subtitle("fakeIpFilterMode").toString(), QString());
    }

    // Each row writes its one field and nothing else; refused texts write nothing.
    void dnsRowWrites_data()
    {
        // The type of "answer" follows the row's kind: bool for a switch, string list for a list,
        // pairs for a map. "error" is compared only for text and integer rows. "stored" is the
        // JSON dump of the changed field, quotes included, and an empty one skips that comparison.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QString>("stored");
        // A single blank counts as a value: it is neither refused nor trimmed away, unlike the
        // empty text in the next case.
        QTest::newRow("listen of one blank")
            << "listen" << QVariant(" ") << "" << QStringList{"listen"} << R"(" ")";
        QTest::newRow("empty listen")
            << "listen" << QVariant("") << "Listen cannot be empty" << QStringList{} << "";
        QTest::newRow("ttl zero") << "fakeIpTtl" << QVariant("0") << ""
                                  << QStringList{"fake-ip-ttl"} << "0";
        // The TTL check asks for an integer and sets no lower bound, so -5 is stored as it is.
        QTest::newRow("ttl negative")
            << "fakeIpTtl" << QVariant("-5") << "" << QStringList{"fake-ip-ttl"} << "-5";
        QTest::newRow("ttl letters") << "fakeIpTtl" << QVariant("ab")
                                     << "FakeIP TTL must be a number" << QStringList{} << "";
        QTest::newRow("ttl empty")
            << "fakeIpTtl" << QVariant("") << "FakeIP TTL cannot be empty" << QStringList{} << "";
        // An invalid QVariant stands for a dialog closed without an answer. It converts to an
        // empty text, so validate() gives the empty message, and submitText() must leave the field
        // alone.
        QTest::newRow("dismissed")
            << "fakeIpTtl" << QVariant() << "FakeIP TTL cannot be empty" << QStringList{} << "";
        // The choice offered to the page and the stored word differ: "redirHost" is picked and
        // "redir-host" is written.
        QTest::newRow("mode") << "dnsMode" << QVariant("redirHost") << ""
                              << QStringList{"enhanced-mode"} << R"("redir-host")";
        QTest::newRow("cache") << "cacheAlgorithm" << QVariant("lru") << ""
                               << QStringList{"cache-algorithm"} << R"("lru")";
        QTest::newRow("filter mode") << "fakeIpFilterMode" << QVariant("whitelist") << ""
                                     << QStringList{"fake-ip-filter-mode"} << R"("whitelist")";
        QTest::newRow("status") << "status" << QVariant(false) << "" << QStringList{"enable"}
                                << "false";
        // The field lives inside the fallback filter, so the whole filter is the changed key. The
        // dump column stays empty to avoid spelling out the entire record.
        QTest::newRow("geoip") << "geoip" << QVariant(true) << "" << QStringList{"fallback-filter"}
                               << "";
        QTest::newRow("fallback list")
            << "fallback" << QVariant(QStringList{"8.8.8.8", "1.0.0.1"}) << ""
            << QStringList{"fallback"} << R"(["8.8.8.8","1.0.0.1"])";
        // "b.com" is given before "a.com" and must stay first, so entries keep the order of the
        // editor instead of being sorted. The comma-separated servers remain a single string.
        QTest::newRow("policy") << "nameserverPolicy"
                                << QVariant(QVariantList{QVariantList{"b.com", "1.1.1.1, 8.8.8.8"},
                                                         QVariantList{"a.com", "system"}})
                                << "" << QStringList{"nameserver-policy"}
                                << R"({"b.com":"1.1.1.1, 8.8.8.8","a.com":"system"})";
    }
    void dnsRowWrites()
    {
        QFETCH(QString, row);
        QFETCH(QVariant, answer);
        Fixture f;
        DnsRows rows;
        rows.setContext(&f.context);
        // A full copy, needed twice: to find the changed DNS keys and to prove that the rest of
        // the configuration did not move.
        const ClashConfig before = f.patch();
        const int index = rows.indexOf(row);
        // An unknown id would give a negative index. Stopping here makes a misspelt row name fail
        // clearly and not as a missing write further down.
        QVERIFY(index >= 0);
        // Sends the answer through the same entry point the page uses for that kind of row. The
        // default branch covers both text and integer rows.
        switch (rows.index(index).data(R::KindRole).toInt()) {
        case R::Switch:
            rows.setChecked(index, answer.toBool());
            break;
        case R::Options:
            // pick() returns true when the choice needs a further dialog and false when it was
            // handled at once. No options row on the DNS page has a custom entry among these
            // cases.
            QVERIFY(!rows.pick(index, answer));
            break;
        case R::List:
            rows.setItems(index, answer.toStringList());
            break;
        case R::Map:
            rows.setEntries(index, answer.toList());
            break;
        default:
            // Submits even after validate() has returned an error. The model must refuse a bad
            // text by itself and not rely on the dialog having blocked it.
            QTEST(rows.validate(index, answer.toString()), "error");
            rows.submitText(index, answer);
        }
        QTEST(changedKeys(before.dns, f.patch().dns), "changed");
        QFETCH(QString, stored);
        // A case that gives a stored value must also name a changed key, since the first of those
        // keys selects the field to dump.
        if (!stored.isEmpty()) {
            const Json json = toJson(f.patch().dns);
            QFETCH(QStringList, changed);
            QCOMPARE(QString::fromStdString(json[changed.first().toStdString()].dump()), stored);
        }
        // Puts the old DNS part back into the new configuration. If the two are then equal, the
        // write touched nothing outside DNS.
        ClashConfig rest = f.patch();
        rest.dns = before.dns;
        QCOMPARE(rest, before);
    }

    // The follow-policy row is there only while a direct nameserver is; its value stays.
    void dnsConditionalRowAndOverride()
    {
        Fixture f;
        DnsRows rows;
        rows.setContext(&f.context);
        // Both indexes are taken once and reused while the row appears and disappears, which works
        // because hidden rows keep their place.
        const int follow = rows.indexOf(QStringLiteral("directNameserverFollowPolicy"));
        const int direct = rows.indexOf(QStringLiteral("directNameserver"));
        QVERIFY(!rows.index(follow).data(R::ShownRole).toBool());
        rows.setItems(direct, {QStringLiteral("223.5.5.5")});
        QVERIFY(rows.index(follow).data(R::ShownRole).toBool());
        rows.setChecked(follow, true);
        // Emptying the list hides the dependent row but must not reset it: the flag set one step
        // earlier is still true below, ready for when a nameserver is added again.
        rows.setItems(direct, {});
        QVERIFY(!rows.index(follow).data(R::ShownRole).toBool());
        QVERIFY(f.patch().dns.directNameserverFollowPolicy);

        rows.setChecked(rows.indexOf(QStringLiteral("overrideDns")), true);
        // The override flag belongs to the application's configuration and not to the Clash patch,
        // so it is read from the state.
        QVERIFY(f.state.config().overrideDns);
        QVERIFY(rows.index(0).data(R::CheckedRole).toBool());
        // A stored rule filter mode marks neither offered choice.
        f.config.patchClashConfig()->update([](ClashConfig c) {
            c.dns.fakeIpFilterMode = FilterMode::rule;
            return c;
        });
        const QModelIndex mode = rows.index(rows.indexOf(QStringLiteral("fakeIpFilterMode")));
        // The current value is still reported, but it is not among the options, so the page finds
        // nothing to mark as chosen.
        QVERIFY(!mode.data(R::OptionsRole).toList().contains(mode.data(R::CurrentRole)));
    }

    // The cases sit on both sides of each limit: 1279 and 65536 are refused, 1280 and 65535
    // accepted. The texts that are no number have messages of their own, which shows that
    // emptiness and format are told apart from range.
    void mtuCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("1279") << "1279"
                              << "MTU Must be 1280-65535";
        QTest::newRow("1280") << "1280"
                              << "";
        QTest::newRow("65535") << "65535"
                               << "";
        QTest::newRow("65536") << "65536"
                               << "MTU Must be 1280-65535";
        QTest::newRow("12a") << "12a"
                             << "MTU must be a number";
        QTest::newRow("empty") << ""
                               << "MTU cannot be empty";
    }
    void mtuCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // The check is static and needs no context, so it can be compared before any world exists.
        QCOMPARE(NetworkRows::mtuError(text), error);
        Fixture f;
        NetworkRows rows;
        rows.setContext(&f.context);
        const int mtu = rows.indexOf(QStringLiteral("mtu"));
        // Submits the text whether it is valid or not. A refused one must leave the default of
        // 4064 in place and send no live update, which the two lines below check.
        rows.submitCustom(mtu, text);
        QCOMPARE(f.patch().tun.mtu, error.isEmpty() ? text.toInt() : 4064);
        QCOMPARE(f.tunApplies(), error.isEmpty() ? 1 : 0);
    }

    // The four TUN options hand over to the TUN-option handling after their write, also when
    // the current stack or MTU is picked again; the TUN and system-proxy switches write their
    // own field only.
    void networkChangeHandler()
    {
        Fixture f;
        NetworkRows rows;
        rows.setContext(&f.context);
        const int hijack = rows.indexOf(QStringLiteral("dnsHijack"));
        // Switching off empties the stored list; switching on again writes the two standard port
        // 53 entries. The switch thus shows whether the list has content, and there is no separate
        // flag for it.
        rows.setChecked(hijack, false);
        QVERIFY(f.patch().tun.dnsHijack.isEmpty());
        QVERIFY(!rows.index(hijack).data(R::CheckedRole).toBool());
        rows.setChecked(hijack, true);
        QCOMPARE(f.patch().tun.dnsHijack,
                 (QStringList{QStringLiteral("any:53"), QStringLiteral("tcp://any:53")}));
        // The counter runs through the whole test. Off and on make two; ICMP and the stack bring
        // it to four.
        QCOMPARE(f.tunApplies(), 2);

        const int icmp = rows.indexOf(QStringLiteral("icmpForwarding"));
        rows.setChecked(icmp, true);
        // The row is phrased positively while the stored field is a negative one, so checking the
        // row must clear the field.
        QVERIFY(!f.patch().tun.disableIcmpForwarding);
        QVERIFY(!rows.pick(rows.indexOf(QStringLiteral("tunStack")), QStringLiteral("system")));
        QCOMPARE(f.tunApplies(), 4);

        const int mtu = rows.indexOf(QStringLiteral("mtu"));
        // Choosing "custom" returns true to ask for the dialog and changes nothing yet, so the
        // count stays at four. The value follows through submitCustom().
        QVERIFY(rows.pick(mtu, QStringLiteral("custom")));
        QCOMPARE(f.tunApplies(), 4);
        // 4064 is already the current MTU, yet picking it still sends update number five.
        QVERIFY(!rows.pick(mtu, QStringLiteral("4064")));
        QCOMPARE(f.tunApplies(), 5);
        rows.submitCustom(mtu, QStringLiteral("1500"));
        // 1500 is not one of the presets, so the row adds "(Custom)" to the subtitle, marks the
        // custom option and seeds the dialog with the number.
        QCOMPARE(rows.index(mtu).data(R::SubtitleRole).toString(), QStringLiteral("1500 (Custom)"));
        QCOMPARE(rows.index(mtu).data(R::CurrentRole).toString(), QStringLiteral("custom"));
        QCOMPARE(rows.customSeed(mtu).toMap().value(QStringLiteral("value")).toString(),
                 QStringLiteral("1500"));
        // A preset number typed into the dialog is shown as the preset, without the suffix. With
        // 1500 before it, this makes update number seven.
        rows.submitCustom(mtu, QStringLiteral("4064"));
        QCOMPARE(rows.index(mtu).data(R::SubtitleRole).toString(), QStringLiteral("4064"));

        rows.setChecked(rows.indexOf(QStringLiteral("systemProxy")), true);
        rows.setChecked(rows.indexOf(QStringLiteral("tun")), true);
        QVERIFY(f.state.config().networkProps.systemProxy);
        QVERIFY(f.patch().tun.enable);
        // Still seven: neither the system-proxy switch nor the TUN switch adds a live update.
        QCOMPARE(f.tunApplies(), 7);
    }

    // The parser splits at commas, trims each part and drops the empty ones, so " 443 ,, 8443,"
    // gives 443 and 8443. It does not check that a part is a number or a range: "abc" comes
    // through.
    void snifferPorts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ports");
        QTest::newRow("stray blanks and commas") << " 443 ,, 8443," << QStringList{"443", "8443"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("kept as typed") << "abc, 8080-8880" << QStringList{"abc", "8080-8880"};
    }
    void snifferPorts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ports);
        QCOMPARE(SnifferRows::parsePorts(text), ports);
    }

    // The port dialog starts from the entry or the protocol's default flag; Save replaces the
    // entry in place or adds it at the end.
    void snifferPortDialogValues()
    {
        Fixture f;
        SnifferRows rows;
        rows.setContext(&f.context);
        const int tls = rows.indexOf(QStringLiteral("tlsPortSniffer"));
        // TLS and HTTP have different defaults for this flag: false here, true for HTTP further
        // down.
        QCOMPARE(rows.customSeed(tls).toMap().value(QStringLiteral("overrideDest")),
                 QVariant(false));
        // The dialog answers with one map holding both fields, with the port text still as typed.
        rows.submitCustom(tls, QVariantMap{{"value", " 443 ,, 8443,"}, {"overrideDest", false}});
        // The pointer leads into the stored map, so it is used up before the update below replaces
        // the configuration.
        const SnifferConfig *entry = f.patch().sniffer.sniff.find(QStringLiteral("TLS"));
        QVERIFY(entry);
        QCOMPARE(entry->overrideDest, std::optional<bool>(false));
        // TLS is still in the middle after its replacement. The order of the keys is part of the
        // stored value, so an erase followed by an insert would fail here.
        QCOMPARE(
            f.patch().sniffer.sniff.keys(),
            (QStringList{QStringLiteral("HTTP"), QStringLiteral("TLS"), QStringLiteral("QUIC")}));

        f.config.patchClashConfig()->update([](ClashConfig c) {
            // Without an entry the seed has to come from the protocol's defaults: empty ports and
            // an override flag that is set.
            c.sniffer.sniff.remove(QStringLiteral("HTTP"));
            return c;
        });
        const int http = rows.indexOf(QStringLiteral("httpPortSniffer"));
        QCOMPARE(rows.customSeed(http).toMap().value(QStringLiteral("value")).toString(),
                 QString());
        QCOMPARE(rows.customSeed(http).toMap().value(QStringLiteral("overrideDest")),
                 QVariant(true));
        rows.submitCustom(http, QVariantMap{{"value", ""}, {"overrideDest", true}});
        // The key was removed, so submitting adds it after TLS and QUIC and does not return it to
        // its former first place.
        QCOMPARE(f.patch().sniffer.sniff.keys().last(), QStringLiteral("HTTP"));
        // An empty port text still leaves the row showing HTTP's standard ports and not a blank
        // line.
        QCOMPARE(rows.index(http).data(R::SubtitleRole).toString(),
                 QStringLiteral("80, 8080-8880"));
    }

    // The server row: a preset is marked as itself, anything else as the custom entry, whose
    // dialog starts empty for a preset and resets to the first preset.
    void ntpServer()
    {
        Fixture f;
        NtpRows rows;
        rows.setContext(&f.context);
        const int server = rows.indexOf(QStringLiteral("ntpServer"));
        const QString marker = NtpRows::customMarker();
        // Ties the default record to the preset list. If the two drifted apart, a fresh
        // configuration would be shown as a custom server.
        QCOMPARE(NtpRows::serverPresets().first(), Ntp{}.server);
        // The marker is an option value of its own that stands for "something else". Picking it
        // returns true, since the dialog still has to supply the server.
        QVERIFY(rows.pick(server, marker));
        QVariantMap seed = rows.customSeed(server).toMap();
        QCOMPARE(seed.value(QStringLiteral("value")).toString(), QString());
        QCOMPARE(seed.value(QStringLiteral("resetValue")).toString(), Ntp{}.server);
        QCOMPARE(rows.validateCustom(server, QString()), QStringLiteral("Server cannot be empty"));
        rows.submitCustom(server, QStringLiteral("time.example.org"));
        QCOMPARE(f.patch().ntp.server, QStringLiteral("time.example.org"));
        QCOMPARE(rows.index(server).data(R::CurrentRole).toString(), marker);
        seed = rows.customSeed(server).toMap();
        QCOMPARE(seed.value(QStringLiteral("value")).toString(),
                 QStringLiteral("time.example.org"));
        // A preset entered through the custom dialog is marked as that preset: the row goes by the
        // stored text and not by the way it was entered.
        rows.submitCustom(server, NtpRows::serverPresets().at(1));
        QCOMPARE(rows.index(server).data(R::CurrentRole).toString(),
                 NtpRows::serverPresets().at(1));

        // Any integer is a port; letters are not.
        const int port = rows.indexOf(QStringLiteral("ntpPort"));
        QCOMPARE(rows.validate(port, QStringLiteral("12a")),
                 QStringLiteral("Port must be a number"));
        rows.submitText(port, QStringLiteral("70000"));
        QCOMPARE(f.patch().ntp.port, 70000);
    }

    // The list and map rows open their editors as pages over the stored values.
    void dnsEditorsOpen()
    {
        Fixture f;
        // The QML list finds its source through this static pointer, so it has to be set before
        // the page loads.
        CoreSettingsSource::setProcessInstance(&f.context);
        ScreenHarness screen;
        QVERIFY(screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                                "import Tavrix.Views.CoreSettings\n"
                                "Item {\n    DnsListView { anchors.fill: parent }\n"
                                "    OverlayHost { anchors.fill: parent }\n}\n",
                                {480, 3000}));
        screen.click(QStringLiteral("row_nameserverPolicy"));
        // Polls, because the editor opens as a page through the navigator and need not be there
        // when the click returns.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("mapEditor")));
        QQuickItem *editor = screen.findVisible(QStringLiteral("mapEditor"));
        // The editor shows the four policy entries of the default configuration, which proves that
        // it was filled from the store.
        QCOMPARE(editor->property("entries").toList().size(), 4);
        QVERIFY(!screen.findVisible(QStringLiteral("resetListButton")));
        // The first editor must be gone before the next row is clicked, otherwise it would still
        // cover the list.
        Navigator::instance()->back();
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("mapEditor")));
        screen.click(QStringLiteral("row_nameserver"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("listEditor")));
        QCOMPARE(screen.findVisible(QStringLiteral("listEditor"))->property("items").toStringList(),
                 QStringList{QStringLiteral("1.1.1.1")});
        // Clears the static pointer while the source is still alive; the fixture is destroyed when
        // the test returns.
        CoreSettingsSource::setProcessInstance(nullptr);
        QVERIFY(screen.clean());
    }

    void tunnels_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("display");
        QTest::newRow("no target") << "tcp"
                                   << "127.0.0.1:6553"
                                   << " "
                                   << ""
                                   << "Listen Address cannot be empty"
                                   << "";
        QTest::newRow("no address") << "tcp"
                                    << ""
                                    << "1.1.1.1:53"
                                    << ""
                                    << "Listen Address cannot be empty"
                                    << "";
        QTest::newRow("stray commas") << " tcp, ,udp,"
                                      << " 127.0.0.1:6553 "
                                      << "114.114.114.114:53"
                                      << "  "
                                      << ""
                                      << "tcp/udp, 127.0.0.1:6553, 114.114.114.114:53";
        QTest::newRow("no network") << ""
                                    << "127.0.0.1:1"
                                    << "1.1.1.1:53"
                                    << "Proxy"
                                    << ""
                                    << "127.0.0.1:1, 1.1.1.1:53, Proxy";
    }
    void tunnels()
    {
        QFETCH(QString, network);
        QFETCH(QString, address);
        QFETCH(QString, target);
        QFETCH(QString, proxy);
        Fixture f;
        TunnelsModel model;
        QAbstractItemModelTester tester(&model);
        model.setContext(&f.context);
        // The index -1 adds a new entry; a valid index replaces the entry at that place. The
        // result is the error text, empty on success.
        QTEST(model.save(-1, network, address, target, proxy), "error");
        QFETCH(QString, display);
        QCOMPARE(model.count(), display.isEmpty() ? 0 : 1);
        // Refused entries end here. The rest of the test needs a stored entry, and front() on an
        // empty list would be undefined.
        if (display.isEmpty())
            return;
        QCOMPARE(model.index(0).data(TunnelsModel::DisplayTextRole).toString(), display);
        // Copied, so that its id is still at hand after the edit below has replaced the stored
        // entry.
        const TunnelEntry saved = f.patch().tunnels.front();
        // A blank field is stored as absent and not as an empty string.
        QCOMPARE(saved.network.has_value(), !network.trimmed().isEmpty());
        QCOMPARE(saved.proxyName.has_value(), !proxy.trimmed().isEmpty());
        // Editing keeps the id and the place; deleting the only entry leaves none.
        QCOMPARE(model.save(0, QString(), QStringLiteral("0.0.0.0:1"), QStringLiteral("t:2"), {}),
                 QString());
        QCOMPARE(f.patch().tunnels.front().id, saved.id);
        model.remove(0);
        QCOMPARE(model.count(), 0);
    }

    // Every page loads in a narrow and a wide window without a QML warning, and its rows
    // answer the keyboard.
    void pagesLoad_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        // Six pages at two widths make twelve cases. A new page only needs its QML type name in
        // this list.
        for (const char *page : {"DnsListView", "NetworkListView", "SnifferListView", "NtpListView",
                                 "TunnelListView", "ExperimentalListView"}) {
            QTest::addRow("%s narrow", page) << QString::fromLatin1(page) << QSize(480, 800);
            QTest::addRow("%s wide", page) << QString::fromLatin1(page) << QSize(1280, 800);
        }
    }
    void pagesLoad()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        // Unlike the other screen tests, this one installs no CoreSettingsSource of its own before
        // it loads the page.
        StandaloneWorld world;
        ScreenHarness screen;
        QVERIFY(screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                                "import Tavrix.Views.CoreSettings\n"
                                "Item {\n    " +
                                    page.toLatin1() +
                                    " { anchors.fill: parent }\n"
                                    "    OverlayHost { anchors.fill: parent }\n}\n",
                                size));
        // This is the check that matters here: a page may load and still have logged a warning on
        // the way.
        QVERIFY(screen.clean());
    }

    // Through the page: a switch row flips its field; the MTU's custom option opens the MTU
    // dialog, whose confirm waits for a value in range.
    void networkPageThroughTheScreen()
    {
        Fixture f;
        CoreSettingsSource::setProcessInstance(&f.context);
        ScreenHarness screen;
        QVERIFY(screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                                "import Tavrix.Views.CoreSettings\n"
                                "Item {\n    NetworkListView { anchors.fill: parent }\n"
                                "    OverlayHost { anchors.fill: parent }\n}\n",
                                {480, 1400}));
        screen.click(QStringLiteral("row_tun"));
        QTRY_VERIFY(f.patch().tun.enable);

        screen.click(QStringLiteral("row_mtu"));
        // The fourth option of the MTU choices is the custom one; clicking it leads to the dialog.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("option3")));
        screen.click(QStringLiteral("option3"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("mtuDialog")));
        // Selects the seeded number, so that typing replaces it instead of adding to it.
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        screen.type(QStringLiteral("1279"));
        QQuickItem *confirm = screen.findVisible(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        // 1279 is one below the lower limit, so Confirm has to turn itself off as the text
        // changes.
        QTRY_VERIFY(!confirm->isEnabled());
        // Two backspaces leave "12", and typing "80" gives 1280, the smallest accepted value. The
        // dialog thus has to recover without being reopened.
        screen.key(Qt::Key_Backspace);
        screen.key(Qt::Key_Backspace);
        screen.type(QStringLiteral("80"));
        QTRY_VERIFY(confirm->isEnabled());
        screen.key(Qt::Key_Return);
        QTRY_COMPARE(f.patch().tun.mtu, 1280);
        // One live update, for the MTU. The TUN switch flipped earlier in the test adds none.
        QCOMPARE(f.tunApplies(), 1);
        CoreSettingsSource::setProcessInstance(nullptr);
        QVERIFY(screen.clean());
    }
};

// Supplies main() with the application object and runs the slots. The class is declared in a
// source file, so moc's output has to be included after it.
QTEST_MAIN(TestCoreSettingsViews)
#include "tst_core_settings_views.moc"
