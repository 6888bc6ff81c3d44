// How each settings row's change reaches the running stand-in core: the live update after the
// debounce, a full apply at once, the core state, or nothing until the next full apply; told by
// the core's journal of the actions it received.
#include "common/async/timings.h"
#include "support/core_screens_rig.h"
#include "views/settings/application_settings_model.h"
#include "views/settings/general_settings_model.h"
#include "views/settings/hosts_model.h"
#include "views/settings/other_settings_model.h"
#include "views/settings/ports_form.h"
#include "views/settings/settings_source.h"
#include "views/settings/tools_model.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

using App = CoreScreensRig;

namespace {
// Waits until what the core has received holds still for a debounce window and a margin: the
// follow-ups of a start or a change are all in before a test counts what comes next, however
// slowly they come.
void settle(const App &app)
{
    // Read at call time, so a ScopedTimings set up by the caller shortens the wait; the 300 ms
    // margin isn't scaled. A debounce of 100 ms would give 400.
    const int quiet = int(Timings::current().debounce.count()) + 300;
    // No journal has -1 entries, so the first round can't match and at least one full wait takes
    // place.
    qsizetype before = -1;
    // The cap keeps a core that never goes quiet from hanging the test; after 100 rounds this
    // returns without failing, and the caller's own comparisons decide.
    for (int round = 0; round < 100; ++round) {
        const qsizetype now = app.live.journal().entries().size();
        if (now == before)
            return;
        before = now;
        // qWait keeps the event loop running, so debounce timers and replies can still arrive
        // during the wait.
        QTest::qWait(quiet);
    }
}
} // namespace

// Each test run builds its own App, so no journal or configuration carries over from one data row
// to the next.
class TestSettingsPaths : public QObject {
    Q_OBJECT

private slots:
    // One change per row while the proxy runs; what the core then received, counted by
    // action once the live update's debounce has passed.
    void pathOfEachRow_data()
    {
        // The key of the action to run: it must match an entry of the map in pathOfEachRow(),
        // where at() throws on an unknown key.
        QTest::addColumn<QString>("row");
        // The three numbers are increases caused by the change, not totals since the start.
        QTest::addColumn<int>("updates");
        QTest::addColumn<int>("setups");
        QTest::addColumn<int>("states");
        QTest::newRow("log level: live update") << "logLevel" << 1 << 0 << 0;
        QTest::newRow("allow LAN: live update") << "allowLan" << 1 << 0 << 0;
        QTest::newRow("mixed port: live update") << "mixedPort" << 1 << 0 << 0;
        QTest::newRow("keep-alive: next full apply") << "keepAlive" << 0 << 0 << 0;
        QTest::newRow("socks port: next full apply") << "socksPort" << 0 << 0 << 0;
        QTest::newRow("hosts: next full apply") << "hosts" << 0 << 0 << 0;
        QTest::newRow("test URL: next full apply") << "testUrl" << 0 << 0 << 0;
        QTest::newRow("controller: full apply and live update") << "controller" << 1 << 1 << 0;
        QTest::newRow("secret: full apply") << "secret" << 0 << 1 << 0;
        QTest::newRow("DNS bypass: silent full apply") << "remoteHosts" << 0 << 1 << 0;
        QTest::newRow("proxy traffic only: core state") << "onlyProxy" << 0 << 0 << 1;
        QTest::newRow("smart auto-stop: core state") << "smartAutoStop" << 0 << 0 << 1;
        QTest::newRow("DNS reset, override on: full apply") << "dnsReset" << 0 << 1 << 0;
        QTest::newRow("NTP reset: next full apply") << "ntpReset" << 0 << 0 << 0;
        QTest::newRow("launch at login: nothing") << "autoLaunch" << 0 << 0 << 0;
    }
    // Counts the actions before the change, makes the one change the row names, waits for quiet
    // and compares the differences: 2 setups before and 3 after count as 1.
    void pathOfEachRow()
    {
        QFETCH(QString, row);
        QFETCH(int, updates);
        QFETCH(int, setups);
        QFETCH(int, states);
        // Declared before the App so that it is destroyed after it: the shortened timings hold for
        // the App's whole life.
        ScopedTimings timings(withRepliesPastTheTest(Timings::current().scaled(0.25)));
        App app;
        app.start();
        // Done before the counts are taken, so that what this preparation sends isn't charged to
        // the reset.
        if (row == QLatin1String("dnsReset")) {
            ClashConfig patch = app.config()->patchClashConfig()->value();
            patch.dns.ipv6 = !patch.dns.ipv6;
            // The edit above was made on a local copy; only setValue brings it into the
            // configuration.
            app.config()->patchClashConfig()->setValue(patch);
            app.config()->overrideDns()->setValue(true);
        }
        settle(app);
        const CoreJournal journal = app.live.journal();
        const auto count = [&journal](const char *method) { return journal.of(method).size(); };
        const qsizetype setupsBefore = count("setupConfig");
        const qsizetype updatesBefore = count("updateConfig");
        const qsizetype statesBefore = count("setState");

        // The models share one source and are attached after the first counts, so anything sent
        // merely by attaching them would show up as a difference.
        SettingsSource &source = app.screens->settings();
        GeneralSettingsModel general;
        general.setSource(&source);
        ToolsModel tools;
        tools.setSource(&source);
        ApplicationSettingsModel application;
        application.setSource(&source);
        OtherSettingsModel other;
        other.setSource(&source);
        HostsModel hosts;
        hosts.setSource(&source);
        PortsForm ports;
        ports.setSource(&source);
        // Returns what submit() returns, so the caller can tell a refused port from a change that
        // sent nothing.
        const auto submitPort = [&ports](PortsForm::Field field) {
            ports.setText(field, QString::number(freeLoopbackPort()));
            return ports.submit();
        };
        // Only the chosen action runs. A QVERIFY in a lambda leaves just that lambda: the failure
        // is recorded, but the test body goes on.
        const std::map<QString, std::function<void()>> actions{
            {"logLevel", [&] { general.setLogLevel(QStringLiteral("debug")); }},
            {"allowLan", [&] { general.setAllowLan(true); }},
            {"mixedPort", [&] { QVERIFY(submitPort(PortsForm::Mixed)); }},
            {"keepAlive", [&] { general.setKeepAlive(QStringLiteral("15")); }},
            {"socksPort", [&] { QVERIFY(submitPort(PortsForm::Socks)); }},
            {"hosts",
             [&] {
                 // The outer braces hold a single entry, itself a list of two strings.
                 hosts.setEntries(
                     {QVariantList{QStringLiteral("a.test"), QStringLiteral("1.1.1.1")}});
             }},
            {"testUrl",
             [&] { general.setTestUrl(QStringLiteral("https://probe.test/generate_204")); }},
            {"controller", [&] { general.setExternalController(true); }},
            {"secret", [&] { general.saveSecret(QStringLiteral("by hand")); }},
            {"remoteHosts", [&] { tools.setRemoteHostsMapping(true); }},
            {"onlyProxy",
             [&] { application.setSwitch(QStringLiteral("onlyStatisticsProxy"), true); }},
            {"smartAutoStop", [&] { other.setSmartAutoStop(true); }},
            {"dnsReset", [&] { source.resetSection(QStringLiteral("dns")); }},
            {"ntpReset", [&] { source.resetSection(QStringLiteral("ntp")); }},
            {"autoLaunch", [&] { application.setSwitch(QStringLiteral("autoLaunch"), true); }},
        };
        actions.at(row)();
        // Needed above all by the rows that expect 0: their comparisons hold at once, so without
        // this wait a late action would go unnoticed.
        settle(app);

        QTRY_COMPARE_WITH_TIMEOUT(count("setupConfig") - setupsBefore, setups, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count("updateConfig") - updatesBefore, updates, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(count("setState") - statesBefore, states, 20000);
        if (row == QLatin1String("controller")) {
            // The counts can't tell what was sent, so this row also checks the content of the last
            // successful setup.
            const SetupParams sent = app.state().lastSuccessfulSetupParams->unpack();
            const Json &sentConfig = sent.config.value();
            QCOMPARE(sentConfig["external-controller"], Json("127.0.0.1:9090"));
            // An unset secret is compared as an empty string.
            QCOMPARE(QString::fromStdString(sentConfig["secret"].get<std::string>()),
                     app.config()->patchClashConfig()->value().secret.value_or(QString()));
        }
    }

    // Live updates fold: three log levels within the debounce reach the core as one update
    // with the last level; while stopped nothing is sent.
    void burstOfChanges()
    {
        ScopedTimings timings(withRepliesPastTheTest(Timings::current().scaled(0.25)));
        App app;
        app.start();
        // The counts below are totals with nothing subtracted, so this test also relies on the
        // start sending no updateConfig.
        settle(app);
        GeneralSettingsModel general;
        general.setSource(&app.screens->settings());
        // Fetches the journal anew on each call.
        const auto updates = [&app] { return app.live.journal().of("updateConfig"); };
        // The loop never returns to the event loop, so no debounce timer can fire between two
        // levels.
        for (const char *level : {"debug", "warning", "silent"})
            general.setLogLevel(QLatin1String(level));
        QTRY_COMPARE_WITH_TIMEOUT(updates().size(), 1, 20000);
        // The check above passes at the first update; a second one from the same burst would need
        // this extra time to appear.
        QTest::qWait(int(Timings::current().debounce.count()) + 200);
        QCOMPARE(updates().size(), 1);
        QCOMPARE(updates()[0]["data"]["log-level"], Json("silent"));

        // The stop has to finish first, or the next change could still meet a running core.
        runToEnd(app.state().handleStop());
        general.setLogLevel(QStringLiteral("info"));
        QTest::qWait(int(Timings::current().debounce.count()) + 200);
        // Still 1, not 0: the journal keeps the burst's update, and "info" has added none.
        QCOMPARE(updates().size(), 1);
    }
};

QTEST_MAIN(TestSettingsPaths)
#include "tst_settings_paths.moc"
