// The settings screens' rules: what each row writes, the dialogs' checks, the section
// resets and the profile rows, over settings cells of the test's own.
#include "cells/config_cells.h"
#include "common/config/app_config.h"
#include "l10n/app_localizations.h"
#include "manager/locale_manager.h"
#include "models/app_defaults.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/run_task.h"
#include "views/settings/application_settings_model.h"
#include "views/settings/general_settings_model.h"
#include "views/settings/other_settings_model.h"
#include "views/settings/ports_form.h"
#include "views/settings/settings_source.h"
#include "views/settings/settings_validators.h"
#include "views/settings/tools_model.h"

#include <QSignalSpy>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace {

// A settings source over a standalone world that records what it asked of the controller
// and the desktop, with the application's defaults from its configuration.
struct Rig {
    // The configuration is installed before the settings source is built, so defaults read from
    // it, such as the mixed port 7890, are in place from the start. The version string set here is
    // the one ToolsModel later shows as "v2.11.22".
    Rig()
    {
        AppConfig config;
        config.defaultMixedPort = 7890;
        config.defaultKeepAliveInterval = 45;
        AppConfig::setInstance(config);
        QCoreApplication::setApplicationVersion(QStringLiteral("2.11.22"));
        source = std::make_unique<SettingsSource>(world.context);
    }
    // AppConfig and the application version outlive a rig because they belong to the whole
    // process. Clearing the configuration here keeps one test's defaults from reaching the next.
    ~Rig() { AppConfig::setInstance(std::nullopt); }
    // The reference members below are bound to this rig's own world, so a copied rig would go on
    // reading the recorders of the one it came from.
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    // Returns a copy of the cell's value. A test that wants to change the overrides edits the copy
    // and writes it back with setValue; editing the copy alone changes nothing.
    ClashConfig patch() const { return source->config().patchClashConfig()->value(); }
    Json patchJson() const { return toJson(patch()); }

    // The declaration order matters: the world is built before the source that uses its context
    // and before the references below bind to it, and it is destroyed after both.
    StandaloneWorld world;
    std::unique_ptr<SettingsSource> source;
    // These are references, not snapshots, so a check reads whatever the world has recorded up to
    // that moment, and a test can compare them again after a further step.
    const QList<bool> &applies = world.commands.applies;
    const int &liveUpdates = world.commands.liveUpdates;
    const int &restarts = world.commands.restarts;
    const QString &clipboard = world.desktop.clipboard;
    const QList<QUrl> &opened = world.desktop.opened;
};

// The id becomes the end of the address, so two profiles with different ids also differ in URL.
// The address is what sets this kind apart from fileProfile, which leaves it unset.
Profile urlProfile(const QString &id, std::chrono::minutes every, bool autoUpdate = true)
{
    Profile profile;
    profile.id = id;
    profile.url = QStringLiteral("https://example.test/sub/") + id;
    profile.autoUpdateDuration = every;
    profile.autoUpdate = autoUpdate;
    return profile;
}

// A profile without an address. Its automatic update is off, so a test can tell whether it was
// counted: a rule that looked at it would answer false.
Profile fileProfile(const QString &id)
{
    Profile profile;
    profile.id = id;
    profile.autoUpdateDuration = std::chrono::hours(5);
    profile.autoUpdate = false;
    return profile;
}

} // namespace

// Qt Test calls each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Tests of models or of the source build a fresh Rig, so no settings carry over
// between them; the validators, the ports check and the dashboard address need none and are called
// directly.
class TestSettingsRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected messages below are English literals, so English is loaded once before the
        // first test. A test that changes the language has to load it again before it ends.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    // Each row of the general page writes its one key of the overrides.
    void generalRows_data()
    {
        // "row" names an action in generalRows, "key" is the JSON name in the overrides, and
        // "expected" is the value as JSON text. That is why string values carry their own quotes
        // while numbers, booleans and null do not.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("log level") << "logLevel"
                                   << "log-level"
                                   << R"("debug")";
        QTest::newRow("user agent cleared") << "clearUa"
                                            << "global-ua"
                                            << "null";
        // For the keep-alive rows the part after the colon is the text typed into the dialog. Zero
        // and negative numbers are accepted and written unchanged, and in "30 " the trailing space
        // is dropped before the number is stored.
        QTest::newRow("keep-alive 0") << "keepAlive:0"
                                      << "keep-alive-interval"
                                      << "0";
        QTest::newRow("keep-alive -5") << "keepAlive:-5"
                                       << "keep-alive-interval"
                                       << "-5";
        QTest::newRow("keep-alive '30 '") << "keepAlive:30 "
                                          << "keep-alive-interval"
                                          << "30";
        QTest::newRow("ipv6") << "ipv6"
                              << "ipv6"
                              << "true";
        QTest::newRow("allow LAN") << "allowLan"
                                   << "allow-lan"
                                   << "true";
        QTest::newRow("unified delay off") << "unifiedDelayOff"
                                           << "unified-delay"
                                           << "false";
        QTest::newRow("find process on") << "findProcess"
                                         << "find-process-mode"
                                         << R"("always")";
        QTest::newRow("find process off") << "findProcessOff"
                                          << "find-process-mode"
                                          << R"("off")";
        QTest::newRow("tcp concurrent off") << "tcpOff"
                                            << "tcp-concurrent"
                                            << "false";
        QTest::newRow("geodata standard") << "geoOff"
                                          << "geodata-loader"
                                          << R"("standard")";
        QTest::newRow("geodata low memory") << "geoOn"
                                            << "geodata-loader"
                                            << R"("memconservative")";
        QTest::newRow("controller open") << "controller"
                                         << "external-controller"
                                         << R"("127.0.0.1:9090")";
    }
    void generalRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Rig rig;
        // The starting values are chosen so that the rows have something to change: a user agent
        // that can be cleared and a process mode that can go from "always" to "off".
        ClashConfig stored = rig.patch();
        stored.globalUa = QStringLiteral("custom/1.0");
        stored.findProcessMode = FindProcessMode::always;
        rig.source->config().patchClashConfig()->setValue(stored);
        // Taken after the starting values are written, so the comparison at the end sees only what
        // the row's action did.
        const Json before = rig.patchJson();

        GeneralSettingsModel model;
        model.setSource(rig.source.get());
        // The lambdas use the model by reference and only the chosen one runs. The lookup with
        // at() throws for a name that has no action, so a mistyped row cannot pass unnoticed.
        const std::map<QString, std::function<void()>> actions{
            {"logLevel", [&] { model.setLogLevel(QStringLiteral("debug")); }},
            {"clearUa", [&] { model.clearUa(); }},
            {"ipv6", [&] { model.setIpv6(true); }},
            {"allowLan", [&] { model.setAllowLan(true); }},
            {"unifiedDelayOff", [&] { model.setUnifiedDelay(false); }},
            {"findProcess", [&] { model.setFindProcess(true); }},
            {"findProcessOff", [&] { model.setFindProcess(false); }},
            {"tcpOff", [&] { model.setTcpConcurrent(false); }},
            {"geoOff", [&] { model.setGeodataLoader(false); }},
            {"geoOn", [&] { model.setGeodataLoader(true); }},
            {"controller", [&] { model.setExternalController(true); }},
        };
        if (row.startsWith(QStringLiteral("keepAlive:"))) {
            // The prefix "keepAlive:" is ten characters long, so "keepAlive:-5" leaves "-5".
            const QString text = row.mid(10);
            // The text must first pass the dialog's own check, so the setter is tried only with
            // input the dialog lets through.
            QCOMPARE(KeepAliveValidator().validate(text), QString());
            model.setKeepAlive(text);
        } else {
            actions.at(row)();
        }

        // Not const, because the subscript with a key name is used on it: for an absent key it
        // gives null. The cleared user agent therefore matches "null" whether the key is left out
        // or written as null.
        Json after = rig.patchJson();
        QCOMPARE(QString::fromStdString(after[key.toStdString()].dump()), expected);
        // Nothing else changed, apart from the secret that opening the controller makes.
        Json rest = after;
        // The row's own key is taken out of both sides, since it was compared above and may
        // differ. Whatever remains must be identical text.
        rest.erase(key.toStdString());
        rest.erase("secret");
        Json restBefore = before;
        restBefore.erase(key.toStdString());
        restBefore.erase("secret");
        QCOMPARE(QString::fromStdString(rest.dump()), QString::fromStdString(restBefore.dump()));
    }

    void keepAliveChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Interval cannot be empty";
        QTest::newRow("letters") << "abc"
                                 << "Interval must be a number";
        QTest::newRow("fraction") << "1.5"
                                  << "Interval must be a number";
        // The value is larger than the 32-bit limit of 2147483647 and gets the same message as
        // letters, instead of wrapping round to some other number.
        QTest::newRow("beyond int") << "99999999999"
                                    << "Interval must be a number";
        QTest::newRow("signed") << "+15"
                                << "";
    }
    void keepAliveChecks()
    {
        QFETCH(QString, text);
        // QTEST fetches the "error" column by itself and compares it with the result, so only the
        // input needs a QFETCH. An empty error means the text is accepted.
        QTEST(KeepAliveValidator().validate(text), "error");
    }

    // The ports dialog's check of one field over the texts of all five.
    void portChecks_data()
    {
        // The field number is the position in the list of five texts: 0 is the mixed port, 1 the
        // plain port, 2 socks, 3 redir and 4 tproxy.
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("error");
        const QString range = QStringLiteral("Socks Port must be between 1024 and 49151");
        const QStringList base{"7888", "0", "0", "0", "0"};
        // Copies the base list and replaces one entry, so with(2, "1023") gives 7888, 0, 1023, 0,
        // 0. The base itself stays unchanged for the next row.
        auto with = [&base](int field, const QString &text) {
            QStringList texts = base;
            texts[field] = text;
            return texts;
        };
        // Both ends of the range are allowed: 1024 and 49151 pass, while 1023 and 49152 are
        // refused.
        QTest::newRow("1023") << 2 << with(2, "1023") << range;
        QTest::newRow("1024") << 2 << with(2, "1024") << "";
        QTest::newRow("49151") << 2 << with(2, "49151") << "";
        QTest::newRow("49152") << 2 << with(2, "49152") << range;
        // Zero turns a port off and is accepted outside the range, except for the mixed port,
        // which must have a real number.
        QTest::newRow("0 socks") << 2 << with(2, "0") << "";
        QTest::newRow("0 mixed") << 0 << with(0, "0")
                                 << "Mixed Port must be between 1024 and 49151";
        QTest::newRow("mixed 49152")
            << 0 << with(0, "49152") << "Mixed Port must be between 1024 and 49151";
        // The check for a repeated port ignores surrounding spaces but compares the text, not the
        // number: "7888 " clashes with the mixed port 7888, while "07888" does not.
        QTest::newRow("'7888 ' socks") << 2 << with(2, "7888 ") << "Please enter a different port";
        QTest::newRow("mixed port again")
            << 2 << with(2, "7888") << "Please enter a different port";
        QTest::newRow("leading zero") << 2 << with(2, "07888") << "";
        QTest::newRow("empty") << 1 << with(1, "") << "Port cannot be empty";
        QTest::newRow("letters") << 3 << with(3, "x1") << "Redir Port must be a number";
        // The clash is with the last field, one the dialog can keep hidden, yet it is reported on
        // the mixed port because that is the field being checked.
        QTest::newRow("mixed equals hidden")
            << 0 << QStringList{"7890", "0", "0", "0", "7890"} << "Please enter a different port";
        // Zeros do not count as repeated ports, so several ports can be off at once.
        QTest::newRow("several off") << 4 << QStringList{"7890", "0", "0", "0", "0"} << "";
    }
    void portChecks()
    {
        QFETCH(int, field);
        QFETCH(QStringList, texts);
        QTEST(PortsForm::fieldError(field, texts), "error");
    }

    // Submit checks the hidden fields too and shows them; a valid form writes all five in one
    // update; reset writes the application's defaults.
    void portsSubmitAndReset()
    {
        Rig rig;
        PortsForm form;
        form.setSource(rig.source.get());
        // The form starts from the stored overrides, whose mixed port is 7888. The application's
        // default is 7890, and this difference lets the reset check below tell the two sources
        // apart.
        QCOMPARE(form.texts(), (QStringList{"7888", "0", "0", "0", "0"}));
        QSignalSpy done(&form, &PortsForm::done);
        QSignalSpy writes(rig.source->config().patchClashConfig(), &StateCell::valueChanged);

        // 80 is below the allowed range and sits in a field that is hidden while the form is
        // collapsed. The submit has to fail, expand the form and leave the cell unwritten.
        form.setText(PortsForm::Tproxy, QStringLiteral("80"));
        QVERIFY(!form.expanded());
        QVERIFY(!form.submit());
        QVERIFY(form.expanded());
        QCOMPARE(form.errors()[PortsForm::Tproxy],
                 QStringLiteral("Tproxy Port must be between 1024 and 49151"));
        QCOMPARE(writes.size(), 0);

        form.setText(PortsForm::Tproxy, QStringLiteral("7893"));
        // The leading space is removed on submit, so 7891 is stored.
        form.setText(PortsForm::Socks, QStringLiteral(" 7891"));
        QVERIFY(form.submit());
        // Two ports changed but the cell signals once. Writing the fields one at a time would show
        // up here as a higher count.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(done.size(), 1);
        QCOMPARE(rig.patch().socksPort, 7891);
        QCOMPARE(rig.patch().tproxyPort, 7893);
        QCOMPARE(rig.patch().mixedPort, 7888);

        // Reset takes the mixed port from the application's configuration, 7890, and sets the
        // others back to 0. It also ends the dialog, so "done" is signalled a second time.
        form.reset();
        QCOMPARE(rig.patch().mixedPort, 7890);
        QCOMPARE(rig.patch().socksPort, 0);
        QCOMPARE(rig.patch().tproxyPort, 0);
        QCOMPARE(done.size(), 2);
    }

    // Opening the controller makes a new eight-digit secret each time; closing keeps it; a
    // secret saved by hand is kept as typed until the next opening. Each applies at once.
    void controllerAndSecret()
    {
        Rig rig;
        GeneralSettingsModel model;
        model.setSource(rig.source.get());
        model.setExternalController(true);
        const QString first = model.secret();
        // The first digit is never zero, so the secret lies between 10000000 and 99999999 and
        // always has eight digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{7}$")).match(first).hasMatch());
        model.setExternalController(false);
        QCOMPARE(model.secret(), first);
        QVERIFY(!model.externalController());
        model.setExternalController(true);
        QVERIFY(model.secret() != first);
        // One entry for each of the three switches above: open, close, open.
        QCOMPARE(rig.applies, (QList<bool>{false, false, false}));

        // Spaces count as a real secret and are stored untrimmed. The mask shows one bullet for
        // each character, so three spaces give three bullets.
        model.saveSecret(QStringLiteral("   "));
        QCOMPARE(rig.patch().secret, std::optional<QString>(QStringLiteral("   ")));
        QCOMPARE(model.maskedSecret(), QString(3, QChar(0x2022)));
        // An empty secret is ignored: the stored one stays and nothing is applied, so the count is
        // the earlier three plus one for the saved spaces.
        model.saveSecret(QString());
        QCOMPARE(rig.patch().secret, std::optional<QString>(QStringLiteral("   ")));
        QCOMPARE(rig.applies.size(), 4);
        QCOMPARE(SecretValidator().validate(QString()),
                 QStringLiteral("Control Secret cannot be empty"));

        // Copying takes the real secret, not the masked text.
        model.copySecret();
        QCOMPARE(rig.clipboard, QStringLiteral("   "));
    }

    void dashboardAddress_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("url");
        // The setup part is added only when the controller is open and a secret exists. If either
        // is missing, the plain address is returned, and a stored secret does not appear in it.
        QTest::newRow("closed") << false << "12345678"
                                << "http://127.0.0.1:9090/ui/";
        QTest::newRow("open, no secret") << true << ""
                                         << "http://127.0.0.1:9090/ui/";
        QTest::newRow("open")
            << true << "12345678"
            << "http://127.0.0.1:9090/ui/#/setup?hostname=127.0.0.1&port=9090&secret=12345678";
        // "&" and "#" have a meaning of their own in an address, so they must be escaped.
        // Unescaped, the secret would appear to end at "a".
        QTest::newRow("secret with separators")
            << true << "a&b#c"
            << "http://127.0.0.1:9090/ui/#/setup?hostname=127.0.0.1&port=9090&secret=a%26b%23c";
    }
    void dashboardAddress()
    {
        QFETCH(bool, open);
        QFETCH(QString, secret);
        ClashConfig config;
        config.externalController =
            open ? ExternalControllerStatus::open : ExternalControllerStatus::close;
        config.secret = secret;
        // The comparison uses the fully encoded form, so the escapes themselves are part of what
        // is checked.
        QTEST(SettingsSource::dashboardUrl(config).toString(QUrl::FullyEncoded), "url");
    }

    void testUrls()
    {
        Rig rig;
        GeneralSettingsModel model;
        model.setSource(rig.source.get());
        QVERIFY(!model.customTestUrl());
        QCOMPARE(model.testUrl(), GeneralSettingsModel::testUrlPresets().first());
        // This address is not among the presets, so the model must report it as a custom one.
        model.setTestUrl(QStringLiteral("ftp://probe.example/ok"));
        QVERIFY(model.customTestUrl());
        // Turning the override off changes only the switch; the chosen address is kept.
        model.setOverrideTestUrl(false);
        QVERIFY(!rig.source->config().overrideTestUrl()->value());
        QCOMPARE(model.testUrl(), QStringLiteral("ftp://probe.example/ok"));

        TestUrlValidator check;
        QCOMPARE(check.validate(QString()), QStringLiteral("Test URL cannot be empty"));
        // The scheme in capitals is refused, while the ftp address below is accepted, so the check
        // is not limited to web addresses.
        QCOMPARE(check.validate(QStringLiteral("HTTPS://x.test")),
                 QStringLiteral("Test URL must be a URL"));
        QCOMPARE(check.validate(QStringLiteral("ftp://x.test")), QString());
    }

    // Each Reset writes its section's defaults and leaves the others.
    void sectionResets()
    {
        Rig rig;
        ConfigCells &cells = rig.source->config();
        // Every section is moved away from its defaults first, so a reset that does nothing, or
        // one that reaches too far, shows up. The host entry and the access control belong to none
        // of the sections reset here and must survive.
        ClashConfig changed = rig.patch();
        changed.tun.enable = true;
        changed.tun.mtu = 1500;
        changed.dns.enable = false;
        changed.ntp.enable = true;
        changed.sniffer.enable = true;
        changed.tunnels.push_back({});
        changed.experimental.quicGoDisableGso = false;
        changed.hosts.insert(QStringLiteral("a.test"), QStringLiteral("1.1.1.1"));
        cells.patchClashConfig()->setValue(changed);
        VpnProps vpn = cells.vpnSetting()->value();
        vpn.smartAutoStop = true;
        vpn.fcmOptimization = true;
        vpn.accessControl.enable = true;
        cells.vpnSetting()->setValue(vpn);

        // The network section spans two cells: the TUN settings in the overrides and two switches
        // in the VPN settings. Access control lives in the same VPN value and must stay enabled,
        // and DNS must keep its changed state.
        rig.source->resetSection(QStringLiteral("network"));
        QCOMPARE(rig.patch().tun, Tun{});
        QVERIFY(!cells.vpnSetting()->value().smartAutoStop);
        QVERIFY(!cells.vpnSetting()->value().fcmOptimization);
        QVERIFY(cells.vpnSetting()->value().accessControl.enable);
        QVERIFY(!rig.patch().dns.enable);
        QCOMPARE(rig.patch().hosts.size(), std::size_t(1));

        // The section names are the keys the source expects; "tunnel" is singular although the
        // field it empties is "tunnels".
        for (const char *section : {"dns", "ntp", "sniffer", "tunnel", "experimental"})
            rig.source->resetSection(QLatin1String(section));
        QCOMPARE(rig.patch().dns, Dns{});
        QCOMPARE(rig.patch().ntp, Ntp{});
        QCOMPARE(rig.patch().sniffer, Sniffer{});
        QVERIFY(rig.patch().tunnels.empty());
        // The two quic-go switches are on after a reset, which is why the first was set to false
        // above: setting it to true would have changed nothing.
        QVERIFY(rig.patch().experimental.quicGoDisableGso);
        QVERIFY(rig.patch().experimental.quicGoDisableEcn);
        QVERIFY(!rig.patch().experimental.dialerIp4pConvert);
        QCOMPARE(rig.patch().hosts.size(), std::size_t(1));
    }

    void profileRows()
    {
        using std::chrono::minutes;
        // With no profiles the page still needs something to show, so automatic updates read as on
        // and the interval as 24 hours.
        QVERIFY(ApplicationSettingsModel::autoUpdateValue({}));
        QCOMPARE(ApplicationSettingsModel::intervalHoursOf({}), 24);
        // Whole hours are shown, rounded down: 90 minutes gives 1. In the next check 30 minutes
        // would give 0, so the 24-hour fallback is used instead.
        QCOMPARE(ApplicationSettingsModel::intervalHoursOf({urlProfile("a", minutes(90))}), 1);
        QCOMPARE(ApplicationSettingsModel::intervalHoursOf({urlProfile("a", minutes(30))}), 24);
        // The first profile with an address decides: 300 minutes is 5 hours, and the later
        // profile's 60 minutes, which would give 1, is not used.
        QCOMPARE(
            ApplicationSettingsModel::intervalHoursOf(
                {fileProfile("f"), urlProfile("a", minutes(300)), urlProfile("b", minutes(60))}),
            5);
        // The switch reads as on only if no profile with an address has it off. Profiles without
        // an address are left out, so the file profile in the next check does not turn it off.
        QVERIFY(!ApplicationSettingsModel::autoUpdateValue(
            {urlProfile("a", minutes(60)), urlProfile("b", minutes(60), false)}));
        QVERIFY(ApplicationSettingsModel::autoUpdateValue({fileProfile("f")}));

        Rig rig;
        // Marked as updating so that the checks below can show the flag cleared once the settings
        // are written.
        Profile updating = urlProfile("b", minutes(60), false);
        updating.isUpdating = true;
        rig.source->config().profiles()->setValue(
            {urlProfile("a", minutes(120)), fileProfile("f"), updating});
        ApplicationSettingsModel model;
        model.setSource(rig.source.get());
        QVERIFY(!model.autoUpdate());
        model.setAutoUpdate(true);
        model.setIntervalHours(QStringLiteral("1000"));
        const std::vector<Profile> &profiles = rig.source->config().profiles()->value();
        QVERIFY(profiles[0].autoUpdate && profiles[2].autoUpdate);
        QVERIFY(!profiles[2].isUpdating);
        // The stored duration counts microseconds, and QCOMPARE wants both sides to have the same
        // type, so the hours are converted explicitly.
        QCOMPARE(profiles[0].autoUpdateDuration,
                 std::chrono::microseconds(std::chrono::hours(1000)));
        QCOMPARE(profiles[2].autoUpdateDuration,
                 std::chrono::microseconds(std::chrono::hours(1000)));
        // The file profile is compared as a whole: neither the switch nor the interval may touch
        // it.
        QCOMPARE(profiles[1], fileProfile("f"));
        QCOMPARE(model.intervalText(), QStringLiteral("1000 Hours"));

        IntervalValidator check;
        // Zero, negative, fractional and non-numeric texts share one message. An empty text has
        // its own, and 1000 shows that large values are allowed.
        for (const char *refused : {"0", "-3", "1.5", "abc"})
            QCOMPARE(check.validate(QLatin1String(refused)),
                     QStringLiteral("Please enter a valid interval"));
        QCOMPARE(check.validate(QString()), QStringLiteral("Please enter update interval"));
        QCOMPARE(check.validate(QStringLiteral("1000")), QString());
    }

    // Only the crash report switch asks for a restart.
    void restartNotice()
    {
        Rig rig;
        ApplicationSettingsModel model;
        model.setSource(rig.source.get());
        GlobalState &state = rig.world.state;
        model.setSwitch(QStringLiteral("autoRun"), true);
        QVERIFY(rig.source->config().appSetting()->value().autoRun);
        QCOMPARE(state.messages()->currentText(), QString());
        model.setSwitch(QStringLiteral("enableCrashReport"), true);
        // QTRY_COMPARE keeps the event loop running until the text arrives or the wait runs out,
        // so the notice need not appear during the call itself.
        QTRY_COMPARE(state.messages()->currentText(),
                     QStringLiteral("Restart the app for changes to take effect"));
    }

    // A TUN option that needs a restart: stopped, the live update goes out at once; running,
    // a notice offers the restart, which ends with "Success".
    void tunOptionRestart()
    {
        Rig rig;
        GlobalState &state = rig.world.state;
        rig.source->applyTunOption();
        QTRY_COMPARE(rig.liveUpdates, 1);
        QCOMPARE(state.messages()->currentText(), QString());

        // The two coroutines finish at once, so the state can be started and stopped here without
        // a real core behind it.
        state.setCoreListener(
            {[]() -> QCoro::Task<> { co_return; }, []() -> QCoro::Task<> { co_return; }});
        // runTask runs the coroutine to its end, so the state is started before the next line
        // checks it. The empty list means no periodic work is added.
        runTask(state.handleStart(std::vector<UpdateLoop::Task>{}));
        QVERIFY(state.isStart());
        rig.source->applyTunOption();
        // Still the one update from the stopped case: while running, the option is not sent out
        // straight away but waits for the restart.
        QCOMPARE(rig.liveUpdates, 1);
        QTRY_COMPARE(state.messages()->currentText(),
                     QStringLiteral("Restart the app for changes to take effect"));
        QCOMPARE(state.messages()->currentActionLabel(), QStringLiteral("Restart"));
        // The button is pressed through the message's id, as read at this moment, so the press
        // goes to the notice just checked.
        state.messages()->pressAction(state.messages()->currentId());
        QTRY_COMPARE(rig.restarts, 1);
        QTRY_COMPARE(state.messages()->currentText(), QStringLiteral("Success"));
        // Stops the state again, so it is not left running when the rig is destroyed.
        runTask(state.handleStop());
    }

    void enhancedTools()
    {
        Rig rig;
        ConfigCells &cells = rig.source->config();
        VpnProps vpn = cells.vpnSetting()->value();
        // Turned on first, because enabling smart auto stop has to switch it off. Turning smart
        // auto stop off again does not bring it back.
        vpn.quickResponse = true;
        cells.vpnSetting()->setValue(vpn);
        ClashConfig patch = rig.patch();
        // The host is already present with a different address, so the option meets an existing
        // entry instead of adding a new one.
        patch.hosts.insert(QLatin1String(OtherSettingsModel::kFcmHost), QStringLiteral("9.9.9.9"));
        patch.hosts.insert(QStringLiteral("z.test"), QStringLiteral("1.2.3.4"));
        cells.patchClashConfig()->setValue(patch);

        OtherSettingsModel model;
        model.setSource(rig.source.get());
        model.setSmartAutoStop(true);
        QVERIFY(!cells.vpnSetting()->value().quickResponse);
        model.setSmartAutoStop(false);
        QVERIFY(!cells.vpnSetting()->value().quickResponse);

        model.setFcmOptimization(true);
        QCOMPARE(rig.patch().hosts.keys(),
                 (QStringList{OtherSettingsModel::kFcmHost, QStringLiteral("z.test")}));
        QCOMPARE(rig.patch().hosts.value(QLatin1String(OtherSettingsModel::kFcmHost)),
                 QLatin1String(OtherSettingsModel::kFcmAddresses));
        model.setStoreFix(true);
        QCOMPARE(rig.patch().hosts.keys().last(), QLatin1String(OtherSettingsModel::kStoreHost));
        // Turning the option off removes the entry altogether; the address it held beforehand is
        // not restored.
        model.setFcmOptimization(false);
        QVERIFY(!rig.patch().hosts.contains(QLatin1String(OtherSettingsModel::kFcmHost)));

        // The text is kept as typed, spaces included. Only an empty value is replaced, by the hint
        // about the limit.
        model.setNetworks(QStringLiteral(" 10.0.0.1/8 "));
        QCOMPARE(model.networksText(), QStringLiteral(" 10.0.0.1/8 "));
        model.setNetworks(QString());
        QCOMPARE(model.networksText(), QStringLiteral("Max 2 IPs/CIDRs, comma-separated"));
    }

    void networkChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString invalid = QStringLiteral("Invalid IP or CIDR format");
        const QString many = QStringLiteral("Max 2 rules allowed");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("cidr and address") << "192.168.1.0/24, 10.0.0.1"
                                          << "";
        QTest::newRow("trailing comma") << "10.0.0.1,"
                                        << "";
        QTest::newRow("three") << "1.1.1.1,2.2.2.2,3.3.3.3" << many;
        // An empty piece counts towards the limit: this text splits into three pieces and is
        // refused, although it holds only two addresses. One address with a trailing comma splits
        // into two and passes.
        QTest::newRow("empty piece") << "1.1.1.1,,2.2.2.2" << many;
        QTest::newRow("part above 255") << "10.0.0.256" << invalid;
        // The prefix of an IPv4 address can be at most 32.
        QTest::newRow("prefix 33") << "10.0.0.0/33" << invalid;
        QTest::newRow("two slashes") << "10.0.0.0/8/8" << invalid;
        QTest::newRow("three parts") << "10.0.1" << invalid;
        QTest::newRow("ipv6") << "::1" << invalid;
        QTest::newRow("host bits") << "10.0.0.1/8"
                                   << "";
    }
    void networkChecks()
    {
        QFETCH(QString, text);
        QTEST(NetworkMatchValidator().validate(text), "error");
    }

    // The language row: its text, its choices, and the interface following a choice.
    void languages()
    {
        Rig rig;
        // The application's language manager, as over the application's cells.
        LocaleManager languages(rig.world.config);
        ToolsModel model;
        model.setSource(rig.source.get());
        QCOMPARE(model.localeText(), QStringLiteral("Default"));
        QCOMPARE(model.localeTexts(),
                 (QVariantList{"Default", "English", "Simplified Chinese", "Traditional Chinese"}));
        QSignalSpy changed(&model, &ToolsModel::changed);
        model.setLocale(QStringLiteral("zh_CN"));
        QCOMPARE(rig.source->config().appSetting()->value().locale,
                 std::optional<QString>(QStringLiteral("zh_CN")));
        // The model only writes the cell; the language manager created above is what makes the
        // interface follow, so without it this check would not hold.
        QCOMPARE(AppLocalizations::instance().localeName(), QStringLiteral("zh_CN"));
        // A lower bound, so further signals do not fail the test.
        QVERIFY(changed.size() >= 2);
        // The label is itself translated, so once Chinese is loaded it no longer reads as the
        // English name.
        QVERIFY(model.localeText() != QStringLiteral("Simplified Chinese"));
        // The empty choice stands for the default and is stored as no value, not as an empty
        // string. The label is then compared with the loaded language's own word, so the check
        // does not depend on which language that is.
        model.setLocale(QString());
        QCOMPARE(rig.source->config().appSetting()->value().locale, std::nullopt);
        QCOMPARE(model.localeText(), AppLocalizations::instance().defaultText());
        // The loaded language is shared by the whole process, so English is put back for whatever
        // runs afterwards.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        QCOMPARE(model.versionText(), QStringLiteral("v2.11.22"));
        // The second column appears at a width of exactly 600.
        QCOMPARE(ToolsModel::columnsFor(599), 1);
        QCOMPARE(ToolsModel::columnsFor(600), 2);
    }
};

// Runs the tests on a QCoreApplication, so there is an event loop for the waiting checks but no
// display is needed.
QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
