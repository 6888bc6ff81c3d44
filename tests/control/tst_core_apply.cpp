#include "clash/clash_message.h"
#include "clash/fake_transport.h"
#include "common/async/timings.h"
#include "common/log_capture.h"
#include "common/platform/process_command_runner.h"
#include "controller/clash_manager.h"
#include "controller/delay_tester.h"
#include "controller/profile_selection.h"
#include "controller/proxy_groups.h"
#include "controller/proxy_queries.h"
#include "core_config/script_evaluator.h"
#include "l10n/app_localizations.h"
#include "proxy/core_authorisation.h"
#include "state/message_manager.h"
#include "support/controller_rig.h"
#include "support/standin_home.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

// A profile the stand-in core takes, and one it refuses (a group names a missing proxy).
Json goodProfile()
{
    return {{"proxies", {{{"name", "HK"}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", 1}}}},
            {"proxy-groups", {{{"name", "Proxy"}, {"type", "select"}, {"proxies", {"HK"}}}}},
            {"rule", {"MATCH,Proxy"}}};
}

// Two proxies in one selector: HK at a port the test serves, JP at one nobody serves.
int g_servedPort = 1;

Json groupsProfile()
{
    return {{"proxies",
             {{{"name", "HK"}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", g_servedPort}},
              {{"name", "JP"}, {"type", "ss"}, {"server", "127.0.0.1"}, {"port", 1}}}},
            {"proxy-groups", {{{"name", "Proxy"}, {"type", "select"}, {"proxies", {"HK", "JP"}}}}},
            {"rule", {"MATCH,Proxy"}}};
}

Json refusedProfile()
{
    Json profile = goodProfile();
    profile["proxy-groups"][0]["proxies"] = {"Gone"};
    return profile;
}

Profile profile(const QString &id)
{
    Profile p;
    p.id = id;
    p.label = id;
    return p;
}

// The controller, its setup and the core manager over a core link given by the test, with the
// profiles "good" (current) and "refused" and, when added, "groups".
struct Rig : ControllerRig {
    Rig(ClashHandlerInterface &link, const QString &home)
        : ControllerRig(link, home, twoProfiles(), [](const QString &id) {
            if (id == QStringLiteral("groups"))
                return groupsProfile();
            return id == QStringLiteral("good") ? goodProfile() : refusedProfile();
        })
    {
    }

    static Config twoProfiles()
    {
        Config config;
        config.profiles = {profile(QStringLiteral("good")), profile(QStringLiteral("refused"))};
        config.currentProfileId = QStringLiteral("good");
        return config;
    }
};

} // namespace

// One attempt per core request, and no later reload of groups the stand-in left empty: a retry
// still sleeping when its rig is torn down would wake in a later test against a core that no
// longer exists, and one waking mid-test adds requests the test did not cause.
Timings singleAttempt()
{
    Timings timings = Timings::current();
    timings.retryAttempts = 1;
    timings.groupsRetry = std::chrono::hours(1);
    return timings;
}

// Waits until the link has sent nothing for a while, so the follow-ups of an apply (the groups
// load, the state) are all counted before a test compares what comes next.
qsizetype settledCount(const FakeTransport &transport)
{
    qsizetype before = -1;
    for (int round = 0; round < 50 && before != transport.sent.size(); ++round) {
        before = transport.sent.size();
        QTest::qWait(200);
    }
    return transport.sent.size();
}

class TestCoreApply : public QObject {
    Q_OBJECT

    ScopedTimings m_timings{singleAttempt()};

private slots:
    // Against the stand-in core: the groups load, a choice reaches the core and comes back as
    // its selection, and a group's delay test stores what the core measured.
    void groupsChoiceAndDelaysAgainstTheCore()
    {
        QTcpServer served;
        QVERIFY(served.listen(QHostAddress::LocalHost));
        g_servedPort = served.serverPort();
        LiveCore live;
        QVERIFY(live.waitConnected());
        Rig rig(*live.service, live.dir.path());
        std::vector<Profile> profiles = rig.config.profiles()->value();
        profiles.push_back(profile(QStringLiteral("groups")));
        rig.config.profiles()->setValue(profiles);
        rig.config.currentProfileId()->setValue(QStringLiteral("groups"));
        runToEnd(rig.applier.setupConfig(std::nullopt));

        runToEnd(rig.controller.groups().updateGroups());
        const auto nowOf = [&rig]() -> std::optional<QString> {
            const Group *group = findGroup(rig.app.groups()->value(), QStringLiteral("Proxy"));
            return group ? group->now : std::nullopt;
        };
        QCOMPARE(nowOf(), std::optional<QString>(QStringLiteral("HK")));

        rig.controller.selection().updateCurrentSelectedMap(QStringLiteral("Proxy"),
                                                            QStringLiteral("JP"));
        rig.controller.groups().changeProxyDebounce(QStringLiteral("Proxy"), QStringLiteral("JP"));
        QTRY_COMPARE_WITH_TIMEOUT(nowOf(), std::optional<QString>(QStringLiteral("JP")), 10000);

        runToEnd(rig.controller.delays().delayTest({QStringLiteral("HK"), QStringLiteral("JP")},
                                                   std::nullopt));
        const QString url = rig.controller.queries().getRealTestUrl(std::nullopt);
        const auto &delays = rig.app.delayDataSource()->value().at(url);
        QVERIFY(delays.at(QStringLiteral("HK")).has_value());
        QVERIFY(*delays.at(QStringLiteral("HK")) >= 0);
        QCOMPARE(delays.at(QStringLiteral("JP")), std::optional<int>(-1));
        QCOMPARE(rig.app.sortNum()->value(), 1);
        g_servedPort = 1;
    }

    // A configuration the core refuses: the last accepted one goes back exactly as it was
    // accepted, and the setup fails with the core's own text.
    void refusedSetupRollsBack()
    {
        LiveCore live;
        QVERIFY(live.waitConnected());
        Rig rig(*live.service, live.dir.path());

        LogCapture log;
        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runToEnd(rig.applier.setupConfig(std::nullopt)));
        QVERIFY(log.contains(QStringLiteral("No backup config available for rollback")));
        QVERIFY(!rig.state.lastSuccessfulSetupParams);

        rig.config.currentProfileId()->setValue(QStringLiteral("good"));
        runToEnd(rig.applier.setupConfig(std::nullopt));
        QVERIFY(rig.state.lastSuccessfulSetupParams);
        const SetupParams accepted = rig.state.lastSuccessfulSetupParams->unpack();

        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        try {
            runToEnd(rig.applier.setupConfig(std::nullopt));
            QFAIL("the refused setup did not fail");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("Gone")),
                     error.what());
        }
        QCOMPARE(rig.state.lastSuccessfulSetupParams->unpack(), accepted);
        QVERIFY(log.contains(QStringLiteral("Config rollback successful")));

        const QList<Json> setups = live.journal().of("setupConfig");
        QCOMPARE(setups.size(), 4);
        QVERIFY(setups[0]["reply"] != "");
        QCOMPARE(setups[1]["reply"], Json(""));
        QVERIFY(setups[2]["reply"] != "");
        QCOMPARE(setups[3]["reply"], Json(""));
        QCOMPARE(setups[3]["digest"], setups[1]["digest"]);
    }

    // A rollback the core refuses as well is reported, not logged as a success.
    void refusedRollbackIsReported()
    {
        QTemporaryDir home;
        FakeTransport transport;
        int setups = 0;
        transport.respond = [&setups](FakeTransport &core, const Json &action) {
            const std::string method = action["method"].get<std::string>();
            if (method == "setupConfig")
                core.replyTo(action, ++setups == 1 ? "" : "listen 127.0.0.1:7890: address in use");
            else
                core.replyTo(action, method == "forceGc" ? Json(true) : Json(""));
        };
        Rig rig(transport, home.path());
        runToEnd(rig.applier.setupConfig(std::nullopt));
        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runToEnd(rig.applier.setupConfig(std::nullopt)));
        QCOMPARE(setups, 3);
        QVERIFY(!log.contains(QStringLiteral("Config rollback successful")));
        QVERIFY(log.contains(
            QStringLiteral("Config rollback failed: listen 127.0.0.1:7890: address in use")));
        QTRY_VERIFY(rig.state.messages()->currentText().startsWith(
            QStringLiteral("Config rollback failed")));
    }

    // A script whose result would expand a small object shared many times into gigabytes
    // fails with its bound; nothing reaches the core, whose configuration stays.
    void scriptResultPastItsBoundsKeepsTheConfiguration()
    {
        QTemporaryDir home;
        FakeTransport transport;
        int setups = 0;
        transport.respond = [&setups](FakeTransport &core, const Json &action) {
            const std::string method = action["method"].get<std::string>();
            setups += method == "setupConfig" ? 1 : 0;
            core.replyTo(action, method == "forceGc" ? Json(true) : Json(""));
        };
        Rig rig(transport, home.path());
        runToEnd(rig.applier.setupConfig(std::nullopt));
        QCOMPARE(setups, 1);
        const SetupParams accepted = rig.state.lastSuccessfulSetupParams->unpack();

        ScriptProps scripts;
        scripts.scripts.push_back(Script{QStringLiteral("s"), QStringLiteral("Shared"),
                                         QStringLiteral("function main(config) {\n"
                                                        "  const shared = [0, 0, 0, 0, 0, 0, 0];\n"
                                                        "  config.rules = new Array(600000)"
                                                        ".fill(shared);\n"
                                                        "  return config;\n}"),
                                         std::nullopt});
        scripts.currentId = QStringLiteral("s");
        rig.config.scriptState()->setValue(scripts);
        try {
            runToEnd(rig.applier.setupConfig(std::nullopt));
            QFAIL("the setup did not fail");
        } catch (const ScriptEvaluator::Error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("holds more than")),
                     error.what());
        }
        QCOMPARE(setups, 1);
        QCOMPARE(rig.state.lastSuccessfulSetupParams->unpack(), accepted);
    }

    // The core manager: pushed logs join the list (an error one is shown), a new profile
    // empties the delays, logs and requests and applies again, a new core state is sent.
    void managerTurnsChangesIntoCoreActions()
    {
        QTemporaryDir home;
        FakeTransport transport;
        transport.respond = [](FakeTransport &core, const Json &action) {
            static const QStringList yesNo{"forceGc", "setState"};
            const bool answersBool =
                yesNo.contains(QString::fromStdString(action["method"].get<std::string>()));
            core.replyTo(action, answersBool ? Json(true) : Json(""));
        };
        Rig rig(transport, home.path());
        ClashMessage hub;
        ClashManager manager(ClashManager::Services{{rig.state, rig.app, rig.config, rig.view},
                                                    rig.core,
                                                    hub,
                                                    rig.debouncer,
                                                    rig.controller});
        hub.add({{"type", "log"}, {"data", {{"LogLevel", "error"}, {"Payload", "dial failed"}}}});
        QTRY_COMPARE(rig.app.logs()->value().size(), std::size_t(1));
        QTRY_COMPARE(rig.state.messages()->currentText(), QStringLiteral("dial failed"));
        rig.controller.setDelay(Delay{QStringLiteral("HK"), QStringLiteral("u"), 120});

        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        QVERIFY(rig.app.delayDataSource()->value().empty());
        QVERIFY(rig.app.logs()->value().empty());
        QCOMPARE(rig.app.logs()->value().maxLength(), AppState::profileChangeBound);
        QTRY_VERIFY(transport.sentMethods().contains(QStringLiteral("setupConfig")));
        QTRY_VERIFY(transport.sentMethods().contains(QStringLiteral("setState")));

        // Selecting the same profile again changes nothing the core is given.
        const qsizetype sent = settledCount(transport);
        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        QTest::qWait(50);
        QCOMPARE(transport.sent.size(), sent);
    }

    // A new profile chosen and applied at once (as an import does) sets the core up once; an
    // apply asked for after a setting changed, or after the core was replaced, while the first
    // runs still sets it up again, with what changed.
    void oneSetupPerChange_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("setups");
        QTest::newRow("nothing") << QString() << 1;
        QTest::newRow("a setting changed") << QStringLiteral("setting") << 2;
        QTest::newRow("the core was replaced") << QStringLiteral("core") << 2;
    }

    void oneSetupPerChange()
    {
        QFETCH(QString, between);
        QFETCH(int, setups);
        QTemporaryDir home;
        FakeTransport transport;
        QList<Json> held; // setups not answered yet
        bool holding = true;
        transport.respond = [&](FakeTransport &core, const Json &action) {
            const std::string method = action["method"].get<std::string>();
            if (method == "setupConfig" && holding)
                held << action;
            else if (method == "forceGc" || method == "setState")
                core.replyTo(action, true);
            else if (method == "getProxies")
                core.replyTo(action, Json::object());
            else
                core.replyTo(action, "");
        };
        Rig rig(transport, home.path());
        ClashMessage hub;
        ClashManager manager(ClashManager::Services{{rig.state, rig.app, rig.config, rig.view},
                                                    rig.core,
                                                    hub,
                                                    rig.debouncer,
                                                    rig.controller});
        const auto setupsSent = [&transport] {
            return transport.sentMethods().count(QStringLiteral("setupConfig"));
        };

        const int port = rig.config.patchClashConfig()->value().mixedPort;
        // The choice starts an apply...
        rig.config.currentProfileId()->setValue(QStringLiteral("refused"));
        QTRY_COMPARE(held.size(), 1);
        if (between == QStringLiteral("setting")) {
            rig.config.patchClashConfig()->update([](ClashConfig config) {
                config.mixedPort = 17899;
                return config;
            });
        } else if (between == QStringLiteral("core")) {
            rig.applier.coreReplaced();
        }
        // ... and the import asks for one as well.
        auto asked = rig.controller.applyProfile(true);
        holding = false;
        for (const Json &action : std::as_const(held))
            transport.replyTo(action, "");
        runToEnd(std::move(asked));
        QTRY_COMPARE(setupsSent(), setups);
        QTest::qWait(50);
        QCOMPARE(setupsSent(), setups);
        const Json last = Json::parse(
            transport
                .sent[transport.sentMethods().lastIndexOf(QStringLiteral("setupConfig"))]["data"]
                .get<std::string>());
        QCOMPARE(last["config"]["mixed-port"],
                 Json(between == QStringLiteral("setting") ? 17899 : port));
    }

    // Five changes of the mixed port within one debounce window reach a running core as one update,
    // with the last value.
    void portChangesFoldIntoOneUpdate()
    {
        LiveCore live;
        QVERIFY(live.waitConnected());
        Rig rig(*live.service, live.dir.path());
        ClashMessage hub;
        ClashManager manager(ClashManager::Services{{rig.state, rig.app, rig.config, rig.view},
                                                    rig.core,
                                                    hub,
                                                    rig.debouncer,
                                                    rig.controller});
        runToEnd(rig.state.handleStart(std::vector<UpdateLoop::Task>{}));
        QVERIFY(rig.state.isStart());

        for (int port : {17801, 17802, 17803, 17804, 17805}) {
            ClashConfig patch = rig.config.patchClashConfig()->value();
            patch.mixedPort = port;
            rig.config.patchClashConfig()->setValue(patch);
            // Each change on a turn of its own, all within one debounce window however slow
            // the machine: no time needs to pass between them.
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(live.journal().of("updateConfig").size(), 1, 20000);
        QTest::qWait(Timings::current().debounce.count() + 100);
        const QList<Json> updates = live.journal().of("updateConfig");
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates[0]["data"]["mixed-port"], Json(17805));

        // While stopped a change sends nothing.
        runToEnd(rig.state.handleStop());
        ClashConfig patch = rig.config.patchClashConfig()->value();
        patch.mode = Mode::global;
        rig.config.patchClashConfig()->setValue(patch);
        QTest::qWait(Timings::current().debounce.count() + 100);
        QCOMPARE(live.journal().of("updateConfig").size(), 1);
    }

    // TUN switched on while the stand-in osascript refuses the administrator prompt: the core
    // gets TUN off, and the switch goes back to off with a notice instead of showing TUN on.
    void refusedTunAuthorisationTurnsTheSwitchOff()
    {
        StandinHome home;
        StandinHome::Json tools = StandinHome::defaultState();
        tools["adminPrompt"] = "cancel";
        home.writeState(tools);
        const QString corePath = home.path() + QStringLiteral("/PelmoCore");
        QFile coreFile(corePath);
        QVERIFY(coreFile.open(QIODevice::WriteOnly));
        coreFile.close();
        ProcessCommandRunner runner(home.environment());
        CoreAuthorisation authorisation(runner, home.tools(), corePath);

        LiveCore live;
        QVERIFY(live.waitConnected());
        Rig rig(*live.service, live.dir.path());
        rig.applier.setSeams(
            {.authorizeCore = [&authorisation] { return authorisation.authorizeCore(); }});
        runToEnd(rig.applier.setupConfig(std::nullopt));

        rig.config.patchClashConfig()->update([](ClashConfig config) {
            config.tun.enable = true;
            return config;
        });
        runToEnd(rig.applier.updateClashConfig());

        QVERIFY(home.journal().join(QLatin1Char('\n')).contains(QStringLiteral("osascript")));
        QVERIFY(!rig.app.realTunEnable()->value());
        QVERIFY(!rig.config.patchClashConfig()->value().tun.enable);
        QVERIFY(!rig.state.config().patchClashConfig.tun.enable);
        QTRY_COMPARE(rig.state.messages()->currentText(),
                     AppLocalizations::instance().tunAuthorizationRefused());
        const QList<Json> updates = live.journal().of("updateConfig");
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates[0]["data"]["tun"]["enable"], Json(false));
    }
};

QTEST_MAIN(TestCoreApply)
#include "tst_core_apply.moc"
