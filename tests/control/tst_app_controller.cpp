/*
 * Checks the controller's life cycle: initialisation with recovery, start and stop, error
 * reporting, exit, a store that cannot be loaded, and the updates of the run time. Most tests use
 * a Rig in which the core link, the setup and the platform are fakes that write each request into
 * lists, so the order of steps can be compared exactly. A test changes the fakes first, then asks
 * the rig for its controller and runs one operation. The last test swaps the fakes of the core for
 * a separate process and looks at a network port. Waits are shortened for the whole class, and
 * work that goes on after an operation returns is polled for.
 */
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "clash/clash_service.h"
#include "clash/fake_transport.h"
#include "common/async/debouncer.h"
#include "common/async/timings.h"
#include "common/config/preferences_store.h"
#include "common/desktop/app_navigator.h"
#include "common/log_capture.h"
#include "common/profiles/profile_operations.h"
#include "common/profiles/profile_store.h"
#include "controller/app_controller.h"
#include "controller/controller_platform.h"
#include "controller/core_profile_applier.h"
#include "controller/profile_applier.h"
#include "core_config/core_config_builder.h"
#include "state/config_saver.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

namespace {

// Records what the controller asked of the setup of the core, with whether the loading
// indicator was on at that moment.
class FakeApplier : public ProfileApplier {
public:
    explicit FakeApplier(AppStateCells &cells)
        : m_cells(cells)
    {
    }

    CoreState coreState() const override { return {}; }
    QCoro::Task<> applyProfile() override
    {
        // The indicator is read at the moment of the call, since by the time the test looks it is
        // off again. This is how a silent recovery is told apart from a normal apply.
        calls << (m_cells.loading()->value() ? QStringLiteral("apply(loading)")
                                             : QStringLiteral("apply(silent)"));
        // The call is already noted at this point, so a refused profile still counts as an
        // attempt.
        if (failApply)
            throw std::runtime_error("the core refused the profile");
        co_return;
    }
    QCoro::Task<> setupConfig(std::optional<bool> enableTun) override
    {
        // Three cases are kept apart: no value leaves TUN to the configuration and is noted as
        // plain "setup", while a given value is noted as on or off.
        calls << (enableTun ? QStringLiteral("setup(tun=%1)").arg(*enableTun ? "on" : "off")
                            : QStringLiteral("setup"));
        co_return;
    }
    bool needsReapply() const override { return reapply; }
    QCoro::Task<bool> requestAdmin(bool wanted) override
    {
        calls << QStringLiteral("admin(%1)").arg(wanted ? "on" : "off");
        // Permission is granted every time; only the wish itself is noted.
        co_return true;
    }
    QCoro::Task<> updateClashConfig() override
    {
        calls << QStringLiteral("update");
        co_return;
    }
    QCoro::Task<> updateGroups() override
    {
        calls << QStringLiteral("groups");
        co_return;
    }
    QCoro::Task<> updateProviders() override
    {
        calls << QStringLiteral("providers");
        co_return;
    }

    QStringList calls;
    // True by default, so a start asks for the setup unless a test says the profile is unchanged.
    bool reapply = true;
    bool failApply = false;

private:
    // Held by reference, so the cells must outlive this object; in Rig they are declared before
    // it.
    AppStateCells &m_cells;
};

class FakePlatform : public ControllerPlatform {
public:
    QCoro::Task<bool> isWakelockEnabled() override { co_return false; }
    void updateTray() override { calls << QStringLiteral("tray"); }
    bool hasAutoLaunch() const override { return false; }
    void updateAutoLaunch(bool) override {}
    std::optional<bool> isWindowVisible() const override { return visible; }
    void showWindow() override
    {
        // Keeps isWindowVisible in step with the last request, as a real window would.
        visible = true;
        calls << QStringLiteral("show");
    }
    void hideWindow() override
    {
        visible = false;
        calls << QStringLiteral("hide");
    }
    bool isApplicationActive() const override { return true; }
    QCoro::Task<> restoreDns() override
    {
        // Noted before the wait, so a hanging step is visible as begun.
        calls << QStringLiteral("restoreDns");
        // With the default of zero there is no wait at all and the task finishes at once.
        if (dnsHang.count() > 0)
            co_await QCoro::sleepFor(dnsHang);
    }
    QCoro::Task<> stopSystemProxy() override
    {
        calls << QStringLiteral("stopSystemProxy");
        co_return;
    }
    QCoro::Task<> destroyCoreLink() override
    {
        calls << QStringLiteral("destroyCoreLink");
        co_return;
    }
    void exitProcess() override { calls << QStringLiteral("exit"); }
    void deletePreferencesFile() override { calls << QStringLiteral("deletePreferences"); }
    QCoro::Task<> restartCoreProcess() override
    {
        calls << QStringLiteral("restartCore");
        // The new process counts as running, so the next start finds nothing to restart.
        coreEnded = false;
        co_return;
    }
    bool coreProcessEnded() const override { return coreEnded; }

    QStringList calls;
    bool coreEnded = false;
    std::optional<bool> visible = true;
    std::chrono::milliseconds dnsHang{0};
};

// The controller over fakes of the core link, the setup and the platform.
struct Rig {
    // Without a store the pointer stays null, which stands for preferences that could not be
    // loaded. The comma expression sets the configuration before the cells are initialised from
    // it.
    explicit Rig(bool withStore = true, Config config = {})
        : configured((state.setConfig(std::move(config)), true))
    {
        if (withStore)
            store = PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")));
        state.setPreferencesStore(store.get());
        state.setNavigator(&navigator);
        // Stands in for opening and closing the core's ports. The start is noted before it can
        // fail, and failStart is read at each call, so a test can set it after the rig is built.
        state.setCoreListener({[this]() -> QCoro::Task<> {
                                   listener << QStringLiteral("start");
                                   if (failStart)
                                       throw std::runtime_error("the core did not open its ports");
                                   co_return;
                               },
                               [this]() -> QCoro::Task<> {
                                   listener << QStringLiteral("stop");
                                   co_return;
                               }});
        // The methods in the list are answered with true and all others with an empty text. A new
        // request that expects a yes or no has to be added to the list, or it gets the wrong type
        // of answer.
        transport.respond = [](FakeTransport &core, const Json &action) {
            static const QStringList yesNo{"getIsInit",    "forceGc",  "startListener",
                                           "stopListener", "setState", "initClash"};
            const bool answersBool =
                yesNo.contains(QString::fromStdString(action["method"].get<std::string>()));
            core.replyTo(action, answersBool ? Json(true) : Json(""));
        };
    }

    // Creates the controller on first use and returns the same one afterwards. This leaves a test
    // time to change the stored flags and the fakes before the controller exists.
    AppController &controller()
    {
        if (!m_controller) {
            m_controller =
                std::make_unique<AppController>(AppController::Services{{state, app, config, view},
                                                                        core,
                                                                        saver,
                                                                        debouncer,
                                                                        applier,
                                                                        platform,
                                                                        store.get()});
        }
        return *m_controller;
    }

    QTemporaryDir dir;
    GlobalState state;
    bool configured; // the cells start from the configuration: it is set before them
    AppNavigator navigator;
    std::unique_ptr<PreferencesStore> store;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
    FakeTransport transport;
    ClashCore core{&transport, dir.path()};
    Debouncer debouncer;
    // One entry for each write of the configuration, so the number of saves can be checked.
    QStringList saved;
    ConfigSaver saver{state, debouncer, [this](Config) -> QCoro::Task<bool> {
                          saved << QStringLiteral("save");
                          co_return true;
                      }};
    FakeApplier applier{app};
    FakePlatform platform;
    QStringList listener;
    bool failStart = false;

private:
    // Declared last, so the controller goes first and never outlives the objects it refers to.
    std::unique_ptr<AppController> m_controller;
};

// Wraps the task in one that yields true, so that operations without a result can go through
// runTask too. The lambda takes the task as a parameter instead of capturing it: parameters live
// in the coroutine's own frame, while captures would vanish with the temporary lambda.
template <typename T> void run(QCoro::Task<T> task)
{
    runTask([](QCoro::Task<T> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

// Changes only the two settings these tests care about and leaves the rest at their defaults.
Config withSettings(bool autoRun, bool tun)
{
    Config config;
    config.appSetting.autoRun = autoRun;
    config.patchClashConfig.tun.enable = tun;
    return config;
}

} // namespace

class TestAppController : public QObject {
    Q_OBJECT
private slots:
    // Shortens the waits to a fiftieth, so one second becomes 20 ms. The setting holds for the
    // whole process, so tests derive their own waits from Timings::current().
    void initTestCase() { Timings::setCurrent(Timings{}.scaled(0.02)); }

    // The stored TUN flag and the auto-run setting decide what initialisation does.
    void recoveryAndAutoStart_data()
    {
        QTest::addColumn<std::optional<bool>>("tunFlag");
        QTest::addColumn<bool>("autoRun");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("recovered");
        // Named with its full type because the table checks each value against the type of its
        // column, and a bare nullopt would not fit.
        const auto none = std::optional<bool>();
        QTest::newRow("first start")
            << none << false << false << QStringList{"apply(loading)"} << false;
        // A stored false is treated like no stored value: neither leads to a recovery.
        QTest::newRow("flag off") << std::optional<bool>(false) << false << false
                                  << QStringList{"apply(loading)"} << false;
        // The first, silent apply is the recovery; the second is the normal one with the loading
        // indicator.
        QTest::newRow("tun left on") << std::optional<bool>(true) << false << false
                                     << QStringList{"apply(silent)", "apply(loading)"} << true;
        // Here the start takes the place of the normal apply, but the recovery still comes before
        // it.
        QTest::newRow("tun left on, auto run")
            << std::optional<bool>(true) << true << false
            << QStringList{"apply(silent)", "setup", "groups", "providers"} << true;
        QTest::newRow("auto run") << none << true << false
                                  << QStringList{"setup", "groups", "providers"} << false;
        // The setup is asked for, then opening the ports fails. Groups and providers are never
        // fetched, and initialisation falls back to the normal apply.
        QTest::newRow("auto run fails")
            << none << true << true << QStringList{"setup", "apply(loading)"} << false;
    }

    void recoveryAndAutoStart()
    {
        QFETCH(std::optional<bool>, tunFlag);
        QFETCH(bool, autoRun);
        QFETCH(bool, startFails);
        QFETCH(QStringList, calls);
        QFETCH(bool, recovered);

        // Created before the rig, so that messages from the very beginning are caught.
        LogCapture log;
        // TUN is off in the configuration in every row, so only the stored flag can cause a
        // recovery.
        Rig rig(true, withSettings(autoRun, false));
        // Written before the controller is first asked for, so the flag is in place when init
        // reads it.
        if (tunFlag)
            run(rig.store->setBool(QStringLiteral("is_tun_running"), *tunFlag));
        rig.failStart = startFails;
        // The spy has to exist before init runs, or the signal would be missed. This is also the
        // call that creates the controller.
        QSignalSpy initialized(&rig.controller(), &AppController::initialized);
        run(rig.controller().init());
        QCOMPARE(initialized.count(), 1);
        QVERIFY(rig.app.init()->value());
        // Polled, because the fetch of groups and providers may finish after init has returned.
        QTRY_COMPARE(rig.applier.calls, calls);
        QCOMPARE(rig.app.loading()->value(), false);
        // Both messages must appear in the rows with a recovery and be absent from the others.
        QCOMPARE(log.contains(QStringLiteral("Desktop TUN resource conflict detected")), recovered);
        QCOMPARE(log.contains(QStringLiteral("Handling Recovery: TUN resource conflict")),
                 recovered);
        QCOMPARE(log.lines().filter(QStringLiteral("Auto start failed: ")).size(),
                 startFails ? 1 : 0);
    }

    // With TUN on the proxy starts without it first; TUN comes on afterwards.
    void startAndStop_data()
    {
        QTest::addColumn<bool>("tun");
        QTest::addColumn<bool>("profileChanged");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("tun off, profile changed")
            << false << true << QStringList{"setup", "groups", "providers"};
        // With an unchanged profile the setup is skipped, and only groups and providers are
        // fetched.
        QTest::newRow("tun off, profile unchanged")
            << false << false << QStringList{"groups", "providers"};
        // The setup runs here although the profile is unchanged, because TUN must be off at first.
        // Permission is asked for after that, and the update then switches TUN on.
        QTest::newRow("tun on") << true << false
                                << QStringList{"setup(tun=off)", "admin(on)", "update", "groups",
                                               "providers"};
    }

    void startAndStop()
    {
        QFETCH(bool, tun);
        QFETCH(bool, profileChanged);
        QFETCH(QStringList, calls);
        Rig rig(true, withSettings(false, tun));
        rig.applier.reapply = profileChanged;
        run(rig.controller().updateStatus(true));
        QVERIFY(rig.state.isStart());
        QCOMPARE(rig.listener, QStringList{QStringLiteral("start")});
        QTRY_COMPARE(rig.applier.calls, calls);
        // A start records whether TUN is in use, so a later initialisation can tell if it was left
        // on.
        QCOMPARE(rig.store->getBool(QStringLiteral("is_tun_running")), std::optional<bool>(tun));
        QTRY_VERIFY(rig.app.runTime()->value().has_value());

        run(rig.controller().updateStatus(false));
        QVERIFY(!rig.state.isStart());
        // The full list is compared, so a second start or stop of the listener would fail too.
        QCOMPARE(rig.listener, (QStringList{QStringLiteral("start"), QStringLiteral("stop")}));
        QVERIFY(!rig.app.runTime()->value());
        QVERIFY(rig.app.traffics()->value().empty());
        // An orderly stop clears the flag, which leaves nothing for the next initialisation to
        // recover.
        QCOMPARE(rig.store->getBool(QStringLiteral("is_tun_running")), std::optional<bool>(false));
        QVERIFY(rig.transport.sentMethods().contains(QStringLiteral("resetTraffic")));
    }

    // A start after the core ended by itself first brings a new core up and gives it the
    // profile; a start over a running core does not restart it.
    void startAfterTheCoreEndedRestartsItFirst()
    {
        Rig rig;
        // The profile counts as unchanged, so any apply seen below must come from the restart.
        rig.applier.reapply = false;
        rig.platform.coreEnded = true;
        run(rig.controller().updateStatus(true));
        QCOMPARE(rig.platform.calls.count(QStringLiteral("restartCore")), 1);
        // The controller asks the new core about its state instead of assuming that it is ready.
        QVERIFY(rig.transport.sentMethods().contains(QStringLiteral("getIsInit")));
        QVERIFY(!rig.applier.calls.isEmpty());
        // Only the start of the text is compared, as it does not matter here whether the loading
        // indicator was on.
        QVERIFY(rig.applier.calls.first().startsWith(QStringLiteral("apply")));
        QVERIFY(rig.state.isStart());

        // The restart cleared coreEnded, so this second start finds a running core and the count
        // stays at one.
        run(rig.controller().updateStatus(false));
        run(rig.controller().updateStatus(true));
        QCOMPARE(rig.platform.calls.count(QStringLiteral("restartCore")), 1);
        QVERIFY(rig.state.isStart());
    }

    // A failure becomes a notice when silent or with the loading indicator, a dialog
    // otherwise; the loading indicator always ends off.
    void safeRunShowsFailures_data()
    {
        QTest::addColumn<bool>("needLoading");
        QTest::addColumn<bool>("silence");
        QTest::addColumn<bool>("notice");
        QTest::newRow("loading, not silent") << true << false << true;
        QTest::newRow("silent") << false << true << true;
        QTest::newRow("dialog") << false << false << false;
    }

    void safeRunShowsFailures()
    {
        QFETCH(bool, needLoading);
        QFETCH(bool, silence);
        QFETCH(bool, notice);
        LogCapture log;
        Rig rig;
        // Counts requests for a dialog, which go through the navigator, whereas notices go to the
        // message manager.
        QSignalSpy dialogs(&rig.navigator, &AppNavigator::messageRequested);
        bool loadingSeen = false;
        auto result = runTask(rig.controller().safeRun<int>(
            [&rig, &loadingSeen]() -> QCoro::Task<int> {
                // Read from inside the operation, the only time at which the indicator should be
                // on.
                loadingSeen = rig.app.loading()->value();
                throw std::runtime_error("the operation failed");
                // Never reached, but it makes the lambda a coroutine. Without it the error would
                // leave the call itself instead of travelling in the task.
                co_return 1;
            },
            {.needLoading = needLoading, .silence = silence}));
        // After a failure the result is empty, so the caller can tell it from any real value.
        QVERIFY(!result);
        QCOMPARE(loadingSeen, needLoading);
        QCOMPARE(rig.app.loading()->value(), false);
        QVERIFY(log.contains(QStringLiteral("the operation failed")));
        // The two sides are equal when a text is showing exactly in the rows that expect a notice.
        QTRY_COMPARE(rig.state.messages()->currentText().isEmpty(), !notice);
        // The same error must not appear both ways: a notice means no dialog, and the other way
        // round.
        QCOMPARE(dialogs.count(), notice ? 0 : 1);
        if (!notice)
            QCOMPARE(dialogs.first().at(2).toString(), QStringLiteral("Tip"));

        // A successful operation hands its value through unchanged.
        auto value =
            runTask(rig.controller().safeRun<int>([]() -> QCoro::Task<int> { co_return 7; }));
        QCOMPARE(value, std::optional<int>(7));
    }

    // Exit puts the system back in order, then ends the process; the recorded TUN flag is
    // cleared so the next start has nothing to recover.
    void exitRestoresTheSystemThenEnds()
    {
        Rig rig(true, withSettings(false, true));
        run(rig.store->setBool(QStringLiteral("is_tun_running"), true));
        run(rig.controller().handleExit());
        // The whole list is compared: the system settings are restored while the process still
        // runs, and ending it comes last.
        QCOMPARE(rig.platform.calls,
                 (QStringList{"restoreDns", "stopSystemProxy", "destroyCoreLink", "exit"}));
        // The configuration is written once on the way out.
        QCOMPARE(rig.saved, QStringList{QStringLiteral("save")});
        QCOMPARE(rig.store->getBool(QStringLiteral("is_tun_running")), std::optional<bool>(false));
        // A second request while exiting changes nothing.
        run(rig.controller().handleExit());
        QCOMPARE(rig.platform.calls.count(QStringLiteral("exit")), 1);
    }

    void exitEndsAtTheDeadlineWhenAStepHangs()
    {
        Rig rig;
        // The first step now lasts four times as long as the whole exit may take, so it cannot
        // finish in time.
        rig.platform.dnsHang = Timings::current().exitDeadline * 4;
        // Started without waiting, because run would only return once the hanging step had ended.
        startDetached(rig.controller().handleExit());
        QTRY_COMPARE(rig.platform.calls.count(QStringLiteral("exit")), 1);
        // The next step has not begun yet, which shows that the deadline ended the process and not
        // the normal sequence.
        QVERIFY(!rig.platform.calls.contains(QStringLiteral("stopSystemProxy")));
        // The hung step ends later; the rest of the steps run and find the process ending.
        QTRY_VERIFY(rig.platform.calls.contains(QStringLiteral("destroyCoreLink")));
    }

    // A store that could not be loaded: after the message, any answer ends the application,
    // and confirming deletes the store's file first.
    void corruptStoreEndsTheApplication_data()
    {
        // An invalid QVariant stands for a message closed without an answer.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("confirm") << QVariant(true) << true;
        QTest::newRow("cancel") << QVariant(false) << false;
        QTest::newRow("dismissed") << QVariant() << false;
    }

    void corruptStoreEndsTheApplication()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, deleted);
        Rig rig(false);
        QString message;
        // Answers the message while the signal is still being delivered, so init can go on without
        // a user. Connected before init, or the question would go unanswered.
        connect(&rig.navigator, &AppNavigator::messageRequested, &rig.navigator,
                [&](int id, const QString &text, const QString &) {
                    message = text;
                    rig.navigator.finish(id, answer);
                });
        run(rig.controller().init());
        QCOMPARE(message, QStringLiteral("Cache corrupted. Clear it?"));
        QCOMPARE(rig.platform.calls.contains(QStringLiteral("deletePreferences")), deleted);
        // The window has to be shown first, as it might be hidden when the question comes up.
        QVERIFY(rig.platform.calls.contains(QStringLiteral("show")));
        // As exit is the last call, a deletion in the confirm row must have come before it.
        QCOMPARE(rig.platform.calls.last(), QStringLiteral("exit"));
        // Initialisation must not count as done when there was no store to start from.
        QVERIFY(!rig.app.init()->value());
    }

    void closingHidesUnlessBackIsBlocked()
    {
        Rig rig;
        // Stands for a page that keeps the window from closing until it releases the block again.
        rig.controller().backBlock();
        run(rig.controller().handleBackOrExit());
        QCOMPARE(rig.platform.visible, std::optional<bool>(true));
        rig.controller().unBackBlock();
        run(rig.controller().handleBackOrExit());
        QCOMPARE(rig.platform.visible, std::optional<bool>(false));
        // One save for two requests: the blocked one returned before saving.
        QCOMPARE(rig.saved, QStringList{QStringLiteral("save")});
    }

    // The run time is written at once after a start; later values wait for the dashboard to
    // be visible.
    void runTimeWaitsForAVisibleDashboard()
    {
        Rig rig;
        // Hidden before the start, so that only the first value can get through.
        rig.platform.visible = false;
        run(rig.controller().updateStatus(true));
        QTRY_VERIFY(rig.app.runTime()->value().has_value());
        const auto first = rig.app.runTime()->value();
        // Three rounds of the update loop pass, enough for a value that should have been held back
        // to show up.
        QTest::qWait(static_cast<int>(Timings::current().updateLoop.count() * 3));
        QCOMPARE(rig.app.runTime()->value(), first);
        rig.platform.visible = true;
        QTRY_VERIFY(rig.app.runTime()->value() != first);
        // Ends the run before the rig and its cells go away.
        run(rig.controller().updateStatus(false));
    }

    // Start and stop against the stand-in core: the core's mixed port opens and closes.
    void startAndStopOnTheCore()
    {
        QTemporaryDir dir;
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one. It is noted and
        // released, so the core can open it.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        Config config;
        config.patchClashConfig.mixedPort = port;
        Profile profile;
        profile.id = QStringLiteral("p");
        config.profiles = {profile};
        config.currentProfileId = profile.id;
        GlobalState state;
        // Must come before the cells below are built, as they start from the configuration.
        state.setConfig(config);
        AppStateCells app(state);
        ConfigCells cells(state);
        ViewState view(state, app, cells, [] { return true; });
        // The socket and the data live in the temporary folder. TAVRIX_BIN_DIR has to name the
        // folder that holds the core program, or the connection never comes up.
        ClashService service(ClashService::Settings{
            dir.filePath(QStringLiteral("core.sock")),
            qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/PelmoCore"), dir.path()});
        service.startAll();
        // The process needs time to start, and requests can only go out once it is connected.
        QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 10000);
        ClashCore core(&service, dir.path());
        // Unlike in Rig, these calls reach the core, so the ports open and close for real.
        state.setCoreListener(
            {[&core] { return core.startListener(); }, [&core] { return core.stopListener(); }});
        ProfileStore profiles(
            ProfileStore::Locations{dir.filePath(QStringLiteral("profiles")), dir.path()});
        CoreConfigValidatorStub validator;
        // Downloads are answered with an empty response, so the test needs no network beyond the
        // local machine.
        ProfileOperations operations(
            profiles,
            [](QString, std::shared_ptr<CancelToken>) -> QCoro::Task<HttpResponse> {
                co_return HttpResponse{};
            },
            validator);
        // The sources are the only input of the built configuration. The first one names its
        // return type because a lambda would otherwise return a copy instead of a reference.
        CoreConfigBuilder builder(CoreConfigBuilder::Sources{
            .config = [&state]() -> const Config & { return state.config(); },
            .profileConfig = [](QString) -> QCoro::Task<Json> {
                // A profile without proxies is enough here, since only the opening of the port is
                // checked.
                co_return Json{{"proxies", Json::array()}};
            },
            .uiPath = [&dir] { return dir.filePath(QStringLiteral("ui")); },
            .providersFilePath = [](const QString &, const QString &,
                                    const QString &) { return QString(); },
            .remoteHostsMapping = [] { return Json::object(); },
        });
        CoreProfileApplier applier(state, app, cells, view, core, operations, builder);
        FakePlatform platform;
        Debouncer debouncer;
        ConfigSaver saver(state, debouncer, [](Config) -> QCoro::Task<bool> { co_return true; });
        // There is no preferences store here, so starting and stopping must also work with a null
        // one.
        AppController controller(AppController::Services{
            {state, app, cells, view}, core, saver, debouncer, applier, platform, nullptr});

        {
            // A real process does not answer fifty times faster, so the start runs with the normal
            // timings. The short ones are put back right after it.
            const auto timings = Timings::current();
            Timings::setCurrent(Timings{});
            run(controller.updateStatus(true));
            Timings::setCurrent(timings);
        }
        QVERIFY(state.isStart());
        // Set once the core has accepted a setup, so this shows that the configuration arrived and
        // not only that the state was switched.
        QVERIFY(state.lastSuccessfulSetupParams.has_value());
        QTcpSocket open;
        // A connection that succeeds is the proof that the core opened the port; the state alone
        // would not show it.
        open.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(open.waitForConnected(5000));
        open.abort();

        run(controller.updateStatus(false));
        // A new socket is used so that nothing of the first connection can affect the result.
        QTcpSocket closed;
        closed.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!closed.waitForConnected(2000));

        // Both steps are awaited while the objects above still exist; the process is shut down
        // before the service itself is taken apart.
        run(service.shutdown());
        run(service.destroy());
    }

private:
    // Accepts every configuration: an empty text means that there is no error to report.
    struct CoreConfigValidatorStub : ConfigValidator {
        QCoro::Task<QString> validate(QByteArray) override { co_return QString(); }
    };
};

// Supplies main with an application object, whose event loop the coroutines, timers and sockets
// need. The include after it brings in the generated code for Q_OBJECT, as the class is declared
// in a source file.
QTEST_MAIN(TestAppController)
#include "tst_app_controller.moc"
