#pragma once

#include "cells/state_refs.h"
#include "common/async/detached_task.h"
#include "enum/enums.h"
#include "models/delay.h"
#include "models/external_provider.h"
#include "models/log.h"
#include "models/view_size.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class AppStateCells;
class ClashCore;
class ConfigCells;
class ConfigSaver;
class ControllerPlatform;
class DataClearing;
class DelayTester;
class HotKeyBindings;
class Debouncer;
class GlobalState;
class ModeOperations;
class PreferencesStore;
class ProfileApplier;
class ProfileSelection;
class ProfileUpkeep;
class ProviderOperations;
class ProxyGroups;
class ProxyQueries;
class ScriptOperations;
class SystemRefresh;
class TrayOperations;
class UpdateCheck;
class ViewState;
class WakelockKeeper;
struct MaintenanceSeams;

// How AppController::safeRun shows a run. Outside the class: a default argument may not use
// the default member values of a class that is not yet complete.
struct SafeRunOptions {
    bool needLoading = false;
    bool silence = true;
};

// The command layer behind the user's operations: brings the application into its running
// state after the first frame, moves the proxy between started and stopped, runs user
// operations with the loading state and error display, feeds the one-second update loop and
// ends the process. Everything runs on the interface thread.
class AppController : public QObject {
    Q_OBJECT
public:
    // The services the controller works through; each must outlive it.
    // The state first, then what this class needs besides.
    struct Services : StateRefs {
        ClashCore &core;
        ConfigSaver &saver;
        Debouncer &debouncer;
        ProfileApplier &applier;
        ControllerPlatform &platform;
        // Null when the preferences store could not be opened.
        PreferencesStore *store = nullptr;
    };

    struct RecoveryDecision {
        bool needed = false;
        QString reason;
    };

    explicit AppController(Services services, QObject *parent = nullptr);
    ~AppController() override;

    // Once, after the first frame.
    QCoro::Task<> init();
    // Start (true) or stop (false) proxying.
    QCoro::Task<> updateStatus(bool start);
    // Toggles between started and stopped without waiting.
    void updateStart();

    // Runs a user operation: the loading indicator while it runs when asked, its failure
    // logged and shown as a notice (silence, and always with the loading indicator) or as a
    // dialog titled "tip". Gives the result, or nothing after a failure; never throws.
    template <typename T>
    QCoro::Task<std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>>
    safeRun(std::function<QCoro::Task<T>()> operation, SafeRunOptions options = {});

    // Full apply of the current profile; silent runs it without the loading indicator and
    // lets its failure through.
    QCoro::Task<> applyProfile(bool silence = false);
    // The same 600 ms after the last of a burst of calls.
    void applyProfileDebounce(bool silence = false);
    // A new profile, script or overridden DNS: the delays, logs and requests start afresh and
    // the profile is applied again.
    void handleChangeProfile();
    // The live update of a running core with the loading indicator, and the same 600 ms after
    // the last of a burst of calls.
    QCoro::Task<> updateClashConfig();
    void updateClashConfigDebounce();
    // Ends the core process, starts it again and applies the profile; proxying goes on when it
    // ran before.
    QCoro::Task<> restartCore();

    // What the core pushes: a delay result, a provider that finished loading.
    void setDelay(const Delay &delay);
    void setProvider(const ExternalProvider &provider);
    // The core's groups into their cell, 600 ms after the last of a burst of calls.
    void updateGroupsDebounce();

    // The groups of operations the screens, the tray and the hot keys call.
    ModeOperations &modes() { return *m_modes; }
    ProfileSelection &selection() { return *m_selection; }
    ProxyGroups &groups() { return *m_groups; }
    ProviderOperations &providers() { return *m_providers; }
    WakelockKeeper &wakelock() { return *m_wakelock; }
    TrayOperations &tray() { return *m_tray; }
    SystemRefresh &system() { return *m_system; }
    ProxyQueries &queries() { return *m_queries; }
    DelayTester &delays() { return *m_delays; }
    HotKeyBindings &hotKeys() { return *m_hotKeys; }
    ScriptOperations &scripts() { return *m_scripts; }
    ProfileUpkeep &upkeep() { return *m_upkeep; }
    UpdateCheck &updates() { return *m_updates; }
    DataClearing &clearing() { return *m_clearing; }
    // What the maintenance operations reach beyond the controller (downloads, the panel,
    // the update request, the stores); until it is given they fail or do nothing.
    void setMaintenanceSeams(MaintenanceSeams seams);

    QCoro::Task<> updateRunTime();
    QCoro::Task<> updateTraffic();
    bool shouldUpdateTraffic() const;

    QCoro::Task<bool> savePreferences();
    void savePreferencesDebounce();
    void addCheckIpNumDebounce();
    // Appended to the log list in place; the logs page shows it at its next rebuild.
    void addLog(const Log &log);

    void toPage(PageLabel page);
    void backBlock();
    void unBackBlock();
    QCoro::Task<> handleBackOrExit();
    void updateViewSize(ViewSize size);
    void updateVisible();

    // Undoes what the application did to the system, stops the core and ends the process.
    // The process ends once the steps are done or when the exit deadline passes.
    QCoro::Task<> handleExit();

    // Steps of init and start, reachable for tests.
    QCoro::Task<> initCore();
    QCoro::Task<> initStatus();
    QCoro::Task<RecoveryDecision> detectRecoveryReason();
    QCoro::Task<> handlePreference();

    bool isExiting() const { return m_exiting; }

signals:
    // init() has finished its last step.
    void initialized();

private:
    // initCore() unless it already succeeded; a failure is logged and shown as a notice, and
    // the next start tries again. False when the core is not initialised.
    QCoro::Task<bool> ensureCoreInitialised();
    QCoro::Task<> fastStart();
    QCoro::Task<> quickSetupConfig(std::optional<bool> enableTun);
    void backgroundLoad();
    void setLoading(bool loading);
    void reportFailure(const QString &text, bool silence);
    std::vector<std::function<QCoro::Task<>()>> updateTasks();

    Services m_services;
    std::unique_ptr<ModeOperations> m_modes;
    std::unique_ptr<ProfileSelection> m_selection;
    ProxyGroups *m_groups;
    ProviderOperations *m_providers;
    WakelockKeeper *m_wakelock;
    TrayOperations *m_tray;
    SystemRefresh *m_system;
    std::unique_ptr<ProxyQueries> m_queries;
    DelayTester *m_delays;
    std::unique_ptr<HotKeyBindings> m_hotKeys;
    ScriptOperations *m_scripts;
    ProfileUpkeep *m_upkeep;
    UpdateCheck *m_updates;
    DataClearing *m_clearing;
    QTimer m_exitDeadline;
    bool m_exiting = false;
    bool m_coreInitialised = false;
};

template <typename T>
QCoro::Task<std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>>
AppController::safeRun(std::function<QCoro::Task<T>()> operation, SafeRunOptions options)
{
    using Result = std::conditional_t<std::is_void_v<T>, bool, T>;
    const bool silence = options.needLoading || options.silence;
    QPointer<AppController> self(this);
    if (options.needLoading)
        setLoading(true);
    std::optional<Result> result;
    QString failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await operation();
            result = true;
        } else {
            result = co_await operation();
        }
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return result;
    if (!result)
        reportFailure(failure, silence);
    setLoading(false);
    co_return result;
}
