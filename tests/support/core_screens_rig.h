/*
 * Brings a test from a connected core up to working screens in one call. Constructing the struct
 * sets the profile and picks a port; start() then builds each layer from the ones below it,
 * applies the profile and turns proxying on. Until then the owning pointers are null, so the
 * accessors must wait for start(). Teardown runs the other way, from the screens down.
 */
#pragma once

// The stand-in core with a journal, the application's state, controller and core manager, and
// the screens' services over them. The profile lets everything through DIRECT on a mixed port
// of its own.

#include "app/app_desktop_actions.h"
#include "app/clash_core_link.h"
#include "app/controller_commands.h"
#include "app/core_screens.h"
#include "clash/clash_message.h"
#include "controller/clash_manager.h"
#include "screen_context/screen_context.h"
#include "support/controller_rig.h"
#include "support/live_core.h"
#include "support/run_task.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline quint16 freeLoopbackPort()
{
    // Listening without a port number lets the system choose one. The probe closes on return, so
    // the number is free but not reserved.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

struct CoreScreensRig {
    static Config initialConfig(quint16 mixedPort)
    {
        Config initial;
        Profile profile;
        profile.id = QStringLiteral("direct");
        initial.profiles = {profile};
        // Selects the only profile, so applying has a current one; its content comes from the
        // `profile` member, whatever id is asked for.
        initial.currentProfileId = profile.id;
        initial.patchClashConfig.mixedPort = mixedPort;
        initial.appSetting.openLogs = true;
        initial.patchClashConfig.logLevel = LogLevel::info;
        return initial;
    }
    ~CoreScreensRig()
    {
        // Users go before what they were built from: the context was given *commands and
        // *coreLink, and the manager refers into `rig`, which outlives this body as a member.
        screens.reset();
        context.reset();
        coreLink.reset();
        commands.reset();
        manager.reset();
    }

    // Initialises the core, applies the profile and starts proxying.
    void start()
    {
        // A failed QVERIFY leaves only start(), not the calling test, which may then find `rig`
        // still null.
        QVERIFY(live.waitConnected());
        rig = std::make_unique<ControllerRig>(*live.service, dir.path(), initialConfig(mixedPort),
                                              [this](const QString &) { return profile; });
        QVERIFY(runTask(rig->core.init(true, 1)));
        manager = std::make_unique<ClashManager>(
            ClashManager::Services{{state(), *app(), rig->config, rig->view},
                                   rig->core,
                                   hub,
                                   rig->debouncer,
                                   rig->controller});
        runToEnd(rig->controller.applyProfile(true));
        runToEnd(state().handleStart(std::vector<UpdateLoop::Task>{}));
        // The controller is looked up at call time, giving null when there is no rig.
        commands = std::make_unique<ControllerCommands>(
            [this] { return rig ? &rig->controller : nullptr; }, *rig->app.logs());
        coreLink = std::make_unique<ClashCoreLink>(rig->core);
        context = std::make_unique<ScreenContext>(
            ScreenContext::Services{{state(), *app(), rig->config, rig->view},
                                    *commands,
                                    *coreLink,
                                    desktop,
                                    rig->controller.hotKeys(),
                                    rig->controller.scripts(),
                                    rig->controller.selection()});
        screens = std::make_unique<CoreScreens>(*context);
    }
    GlobalState &state() const { return rig->state; }
    AppStateCells *app() const { return &rig->app; }
    ConfigCells *config() const { return &rig->config; }

    // The profile the core is given; set it before start().
    Json profile{
        {"proxies", Json::array()}, {"proxy-groups", Json::array()}, {"rules", {"MATCH,DIRECT"}}};
    ClashMessage hub;
    LiveCore live{&hub};
    // Refers into `live`, so it must stay declared after it, as `live` must after `hub`.
    const QTemporaryDir &dir = live.dir;
    quint16 mixedPort = freeLoopbackPort();
    std::unique_ptr<ControllerRig> rig;
    std::unique_ptr<ClashManager> manager;
    std::unique_ptr<ControllerCommands> commands;
    std::unique_ptr<ClashCoreLink> coreLink;
    AppDesktopActions desktop{nullptr};
    std::unique_ptr<ScreenContext> context;
    std::unique_ptr<CoreScreens> screens;
};
