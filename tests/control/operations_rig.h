/*
 * Builds a real AppController in memory, so that its operations can be tested without a core
 * process or a desktop. The configuration goes into the shared state first, then the cells and the
 * view are built on it, and the controller is created last over all of them. Requests to the core
 * end in a FakeTransport that answers from a script, while calls to the system land in a recording
 * platform. A test runs an operation, then looks at the sent actions, the recorded calls and the
 * state.
 */
#pragma once

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "clash/fake_transport.h"
#include "common/async/debouncer.h"
#include "common/config/preferences_store.h"
#include "controller/app_controller.h"
#include "controller/controller_platform.h"
#include "controller/profile_applier.h"
#include "state/config_saver.h"
#include "state/state.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

// The platform as the controller's operations see it: a keep-awake lock that can be made to
// fail or to drop, a clipboard, a brightness and a tray that count what was asked of them.
class RecordingPlatform : public ControllerPlatform {
public:
    QCoro::Task<bool> isWakelockEnabled() override
    {
        // This is a coroutine, so the error travels inside the task and reaches the caller when it
        // awaits the result.
        if (failWakelock)
            throw std::runtime_error("no keep-awake service");
        co_return wakelock;
    }
    QCoro::Task<> setWakelockEnabled(bool enabled) override
    {
        // Noted before the failure check, so that a failed attempt shows up in the list too.
        calls << QStringLiteral("wakelock(%1)").arg(enabled ? "on" : "off");
        if (failWakelock)
            throw std::runtime_error("no keep-awake service");
        // With refuseWakelock set, switching on raises no error but leaves the lock off; only
        // asking isWakelockEnabled afterwards reveals it.
        wakelock = enabled && !refuseWakelock;
        co_return;
    }
    void updateTray() override { ++trayUpdates; }
    bool hasAutoLaunch() const override { return false; }
    void updateAutoLaunch(bool) override {}
    std::optional<bool> isWindowVisible() const override { return true; }
    void showWindow() override { calls << QStringLiteral("show"); }
    void hideWindow() override { calls << QStringLiteral("hide"); }
    bool isApplicationActive() const override { return true; }
    QCoro::Task<> restoreDns() override { co_return; }
    QCoro::Task<> stopSystemProxy() override { co_return; }
    QCoro::Task<> destroyCoreLink() override { co_return; }
    void exitProcess() override { calls << QStringLiteral("exit"); }
    void deletePreferencesFile() override {}
    void setClipboardText(const QString &text) override { clipboard = text; }
    Brightness platformBrightness() const override { return brightness; }
    QString localIpAddress() const override { return localIp; }

    // Window, keep-awake and exit calls share one list, so their order can be checked as well.
    QStringList calls;
    bool wakelock = false;
    bool failWakelock = false;
    bool refuseWakelock = false; // switching on is accepted but does not hold
    int trayUpdates = 0;
    QString clipboard;
    Brightness brightness = Brightness::light;
    QString localIp = QStringLiteral("192.168.1.20");
};

// Nothing of the core's setup is needed by these operations.
class IdleApplier : public ProfileApplier {
public:
    CoreState coreState() const override { return {}; }
    QCoro::Task<> applyProfile() override { co_return; }
    QCoro::Task<> setupConfig(std::optional<bool>) override { co_return; }
    // Tells the controller that the core already has the current profile, so a start has no reason
    // to set it up again.
    bool needsReapply() const override { return false; }
    // Grants the request whatever is asked for.
    QCoro::Task<bool> requestAdmin(bool) override { co_return true; }
    QCoro::Task<> updateClashConfig() override { co_return; }
    QCoro::Task<> updateGroups() override { co_return; }
    QCoro::Task<> updateProviders() override { co_return; }
};

// The controller with its cells over a scripted core and the recording platform. The
// configuration given is in place before the cells read it.
struct OperationsRig {
    // The comma expression calls setConfig and then yields true. It runs while the members are
    // being initialised, after state and before the cells, because that is their order of
    // declaration; a call in the constructor body would come too late for the cells.
    explicit OperationsRig(Config initial = {})
        : configured((state.setConfig(std::move(initial)), true))
    {
        // Looks at respond anew for each action, so a test can set or change its script after the
        // rig is built. The lambda holds this, so the rig has to stay where it was created.
        transport.respond = [this](FakeTransport &core, const Json &action) {
            if (respond)
                respond(core, action);
            else if (action["method"] == "closeConnections")
                core.replyTo(action, Json(true));
            else
                core.replyTo(action, Json(""));
        };
        store = PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")));
        state.setPreferencesStore(store.get());
        controller = std::make_unique<AppController>(AppController::Services{
            {state, app, config, view}, core, saver, debouncer, applier, platform, store.get()});
        state.setAppController(controller.get());
    }

    // Returns copies in the order they were sent; the list is empty if the method was never used.
    // Each action is expected to carry a "method".
    QList<Json> sentOf(const std::string &method) const
    {
        QList<Json> out;
        for (const Json &action : transport.sent) {
            if (action["method"] == method)
                out << action;
        }
        return out;
    }

    // Declared first and so destroyed last: the store and the core use paths inside this folder.
    QTemporaryDir dir;
    GlobalState state;
    // Has to stay between state and the cells, since members are initialised in the order they are
    // declared, not in the order of the initialiser list.
    bool configured;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
    FakeTransport transport;
    FakeTransport::Responder respond;
    ClashCore core{&transport, dir.path()};
    Debouncer debouncer;
    // Where the saver writes; nothing by default.
    std::function<QCoro::Task<bool>(Config)> writer;
    // Checks writer at each save, so a test can set it later to fail, delay or record the write.
    // Without one the save reports true and nothing is written.
    ConfigSaver saver{state, debouncer, [this](Config value) -> QCoro::Task<bool> {
                          if (writer)
                              co_return co_await writer(std::move(value));
                          co_return true;
                      }};
    IdleApplier applier;
    RecordingPlatform platform;
    std::unique_ptr<PreferencesStore> store;
    // Declared last, so it is destroyed first, while everything it refers to still exists.
    std::unique_ptr<AppController> controller;
};
