/*
 * Runs the application's life cycle: start-up, switching proxying on and off, applying profiles,
 * restarting the core and leaving. The constructor wires helper objects that share the given
 * services; init() then readies the core, starts proxying or applies the profile, and shows or
 * hides the window. A start goes from updateStatus() through ensureCoreInitialised() to
 * fastStart(), which hands updateTasks() to the global state. Coroutines guard themselves with a
 * QPointer, as the controller may be gone when they resume. m_coreInitialised lets a failed core
 * initialisation be tried again, and m_exiting makes leaving a one-time step.
 */
#include "controller/app_controller.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "common/async/debouncer.h"
#include "common/async/guarded_call.h"
#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "common/config/preferences_store.h"
#include "controller/controller_platform.h"
#include "controller/data_clearing.h"
#include "controller/delay_tester.h"
#include "controller/hot_key_bindings.h"
#include "controller/maintenance_seams.h"
#include "controller/mode_operations.h"
#include "controller/profile_applier.h"
#include "controller/profile_selection.h"
#include "controller/profile_upkeep.h"
#include "controller/provider_operations.h"
#include "controller/proxy_groups.h"
#include "controller/proxy_queries.h"
#include "controller/script_operations.h"
#include "controller/system_refresh.h"
#include "controller/tray_operations.h"
#include "controller/update_check.h"
#include "controller/wakelock_keeper.h"
#include "l10n/app_localizations.h"
#include "state/config_saver.h"
#include "state/state.h"

#include <QDateTime>

#include <QCoro/QCoroTimer>

#include <algorithm>

namespace {
const QString kTunRunningKey = QStringLiteral("is_tun_running");

void log(const QString &text)
{
    CommonPrint::log(text);
}
} // namespace

AppController::AppController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    const auto recheckIp = [this] { addCheckIpNumDebounce(); };
    m_selection = std::make_unique<ProfileSelection>(services.config);
    m_modes = std::make_unique<ModeOperations>(
        services.config,
        ModeOperations::Seams{
            .selectCurrentGroup =
                [this](const QString &group) { m_selection->updateCurrentGroupName(group); },
            .recheckIp = recheckIp,
        });
    // Order counts from here on: the providers and the tray take *m_groups, the tray also
    // *m_selection, and the delay tester *m_queries, so those must exist before they are
    // dereferenced.
    m_groups = new ProxyGroups(
        ProxyGroups::Services{services.core, services.app, services.config, services.debouncer},
        ProxyGroups::Seams{.recheckIp = recheckIp}, this);
    m_providers = new ProviderOperations(
        ProviderOperations::Services{services.core, services.app, *m_groups, services.state, *this},
        this);
    // m_tray is not assigned yet. The callback captures this and reads the member only when it
    // runs, so the keeper must not call it before the next statement is done.
    m_wakelock = new WakelockKeeper(
        services.state, services.platform, [this] { m_tray->updateTray(); }, this);
    m_tray = new TrayOperations(
        TrayOperations::Services{
            .view = services.view,
            .platform = services.platform,
            .selection = *m_selection,
            .groups = *m_groups,
        },
        this);
    m_system = new SystemRefresh(services.state, services.app, services.platform, this);
    m_queries = std::make_unique<ProxyQueries>(services.app, services.config, services.view);
    m_delays = new DelayTester(services.core, services.config, *m_queries, *m_groups, this);
    m_hotKeys = std::make_unique<HotKeyBindings>(services.config);
    m_scripts = new ScriptOperations(services.state, services.config, {}, this);
    m_upkeep = new ProfileUpkeep(services.config, {}, this);
    m_updates = new UpdateCheck(services.state, services.store, {}, this);
    m_clearing = new DataClearing(services.state, services.config, {}, this);
    // Fills in the default seams; it uses the scripts, upkeep, updates and clearing objects, so it
    // has to come after all four are created.
    setMaintenanceSeams({});
    m_exitDeadline.setSingleShot(true);
    connect(&m_exitDeadline, &QTimer::timeout, this, [this] {
        log(QStringLiteral("[Exit] the exit steps did not finish in time"));
        m_services.platform.exitProcess();
    });
}

AppController::~AppController() = default;

// Only the two profile callbacks have defaults here; the other seams go on as given, empty ones
// included. Each call passes a complete set to the four helpers, so seams from an earlier call are
// not merged in.
void AppController::setMaintenanceSeams(MaintenanceSeams seams)
{
    if (!seams.profiles.reapplyCurrent)
        seams.profiles.reapplyCurrent = [this] { applyProfileDebounce(true); };
    if (!seams.profiles.notify)
        seams.profiles.notify = [this](const QString &text) {
            m_services.state.showNotifier(text);
        };
    m_upkeep->setSeams(std::move(seams.profiles));
    m_updates->setSeams(std::move(seams.update));
    m_clearing->setSeams(std::move(seams.clearing));
    m_scripts->setDownload(std::move(seams.downloadScript));
}

// ---- initialisation

QCoro::Task<> AppController::init()
{
    // self turns null when the controller is destroyed while this coroutine is suspended; the
    // checks after a co_await end the coroutine before it uses members of a dead object.
    QPointer<AppController> self(this);
    try {
        const bool wakelock = co_await m_services.platform.isWakelockEnabled();
        if (!self)
            co_return;
        m_services.state.setWakelockState(wakelock);
        if (wakelock)
            m_wakelock->startAutoRecovery();
    } catch (...) {
        log(QStringLiteral("Failed to check wake lock status: ") +
            failureText(std::current_exception()));
    }
    m_services.platform.updateTray();

    // A core that cannot be initialised is shown and left for the start button to try again;
    // the rest of the application comes up without it.
    const bool coreReady = co_await ensureCoreInitialised();
    if (!self)
        co_return;

    // C++ does not allow co_await inside a catch block, so the exception is kept here and the
    // fallback, which has to wait, runs after the handler.
    std::exception_ptr statusFailure;
    try {
        if (coreReady)
            co_await initStatus();
    } catch (...) {
        statusFailure = std::current_exception();
    }
    if (!self)
        co_return;
    if (statusFailure) {
        log(QStringLiteral("_initStatus failed, falling back to basic startup: ") +
            failureText(statusFailure));
        try {
            co_await applyProfile(true);
        } catch (...) {
            log(QStringLiteral("Fallback applyProfile also failed: ") +
                failureText(std::current_exception()));
        }
        if (!self)
            co_return;
    }

    const AppSettingProps settings = m_services.config.appSetting()->value();
    if (m_services.platform.hasAutoLaunch())
        m_services.platform.updateAutoLaunch(settings.autoLaunch);
    startDetached(m_upkeep->autoUpdateProfiles(), QStringLiteral("[Profiles]"));
    startDetached(m_updates->autoCheckUpdate(settings.autoCheckUpdate), QStringLiteral("[Update]"));

    // The window is hidden only if silentLaunch is on and it is not known to be visible. An
    // unknown visibility counts as not visible here.
    const std::optional<bool> visible = m_services.platform.isWindowVisible();
    if (visible.value_or(false) || !settings.silentLaunch)
        m_services.platform.showWindow();
    else
        m_services.platform.hideWindow();

    // Without a preferences store this call ends in handleExit(), so m_exiting is checked before
    // the application is declared ready.
    co_await handlePreference();
    if (!self || m_exiting)
        co_return;
    m_services.app.init()->setValue(true);
    log(QStringLiteral("[Init] the controller is initialised"));
    emit initialized();
}

// Returns false instead of throwing: the failure is reported as a notice and m_coreInitialised
// stays false, so the next start tries again. After a success later calls return at once, until
// restartCore() clears the flag.
QCoro::Task<bool> AppController::ensureCoreInitialised()
{
    if (m_coreInitialised)
        co_return true;
    QPointer<AppController> self(this);
    std::exception_ptr failure;
    try {
        co_await initCore();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        log(QStringLiteral("[Init] the core cannot be initialised"));
        reportFailure(failureText(failure), true);
        co_return false;
    }
    m_coreInitialised = true;
    co_return true;
}

// A core that reports itself initialised is left as it is; otherwise init() comes before
// setState(). Setting m_coreInitialised is left to the callers, and so is handling an exception.
QCoro::Task<> AppController::initCore()
{
    ClashCore &core = m_services.core;
    const bool ready = co_await core.isInit();
    if (ready)
        co_return;
    const AppSettingProps settings = m_services.config.appSetting()->value();
    co_await core.init(settings.openLogs, m_services.state.appState().version);
    co_await core.setState(m_services.applier.coreState());
}

QCoro::Task<> AppController::initStatus()
{
    QPointer<AppController> self(this);
    GlobalState &state = m_services.state;
    if (state.isStart())
        state.updateStartTime();

    // Recovery comes before the start decision, so a leftover of the last run is met with an apply
    // before proxying begins. A failed apply is only logged and does not stop the start.
    const RecoveryDecision recovery = co_await detectRecoveryReason();
    if (!self)
        co_return;
    if (recovery.needed) {
        log(QStringLiteral("Handling Recovery: ") + recovery.reason);
        try {
            co_await applyProfile(true);
        } catch (...) {
            log(QStringLiteral("Recovery applyProfile failed: ") +
                failureText(std::current_exception()));
        }
        if (!self)
            co_return;
    }

    if (state.isStart() || m_services.config.appSetting()->value().autoRun) {
        std::exception_ptr startFailure;
        try {
            co_await updateStatus(true);
        } catch (...) {
            startFailure = std::current_exception();
        }
        // A start that did not throw needs no further apply; a failed one falls through to the
        // plain apply below, so the profile is still applied.
        if (!self || !startFailure)
            co_return;
        log(QStringLiteral("Auto start failed: ") + failureText(startFailure));
    }
    co_await applyProfile(false);
    if (self)
        addCheckIpNumDebounce();
}

// The stored flag still being set while nothing is started suggests that the last run did not
// reach the step in handleExit() that clears it. Without a store the flag counts as false and no
// recovery is asked for.
QCoro::Task<AppController::RecoveryDecision> AppController::detectRecoveryReason()
{
    // The store is read whole when it is opened: it has loaded (or failed) by now.
    const PreferencesStore *store = m_services.store;
    const bool tunWasRunning = store && store->getBool(kTunRunningKey).value_or(false);
    if (!m_services.state.isStart() && tunWasRunning) {
        log(QStringLiteral("Desktop TUN resource conflict detected"));
        co_return RecoveryDecision{true, QStringLiteral("TUN resource conflict")};
    }
    co_return RecoveryDecision{};
}

// Acts only when there is no preferences store. Agreeing to the message deletes the preferences
// file; a refusal or no answer keeps it. The application exits in either case.
QCoro::Task<> AppController::handlePreference()
{
    if (m_services.store)
        co_return;
    QPointer<AppController> self(this);
    const AppLocalizations &texts = AppLocalizations::instance();
    const std::optional<bool> answer =
        co_await m_services.state.showMessage(texts.cacheCorrupt(), texts.tip(), texts.clearData());
    if (!self)
        co_return;
    if (answer.value_or(false))
        m_services.platform.deletePreferencesFile();
    co_await handleExit();
}

// ---- start and stop

QCoro::Task<> AppController::updateStatus(bool start)
{
    QPointer<AppController> self(this);
    if (start) {
        // A core that ended by itself is brought back (and given the profile) first: a start
        // over a dead core would report proxying that does not happen.
        if (m_services.platform.coreProcessEnded()) {
            co_await restartCore();
            if (!self)
                co_return;
        }
        // Initialisation failed at start-up: this start tries it again.
        const bool coreReady = co_await ensureCoreInitialised();
        if (!self || !coreReady)
            co_return;
        co_await fastStart();
        log(QStringLiteral("[Start] proxying started"));
        co_return;
    }
    try {
        co_await m_services.state.handleStop();
    } catch (...) {
        log(QStringLiteral("[Stop] handleStop error: ") + failureText(std::current_exception()));
    }
    // A start asked for meanwhile wins: its run time and traffic stay.
    if (!self || m_services.state.isStart())
        co_return;
    m_services.core.resetTraffic();
    CellOperations::clearShared(*m_services.app.traffics());
    m_services.app.totalTraffic()->setValue(Traffic{});
    m_services.app.runTime()->setValue(std::nullopt);
    addCheckIpNumDebounce();
    log(QStringLiteral("[Stop] proxying stopped"));
}

// Toggles: an empty run time means stopped, so the call starts; any value, even zero, means
// running, so it stops.
void AppController::updateStart()
{
    const bool stopped = !m_services.app.runTime()->value().has_value();
    startDetached(updateStatus(stopped), QStringLiteral("[Start]"));
}

// Two paths. With TUN, the configuration is set up with TUN off, proxying starts, and TUN follows
// in a later turn of the event loop; the background load then waits for the permission and the
// update, and is left out if either fails. Without TUN, the configuration is set up only if
// needsReapply() says so. Both paths ask for an IP check one second after the start.
QCoro::Task<> AppController::fastStart()
{
    QPointer<AppController> self(this);
    const bool tun = m_services.config.patchClashConfig()->value().tun.enable;
    if (tun) {
        co_await quickSetupConfig(false);
        if (!self)
            co_return;
        co_await m_services.state.handleStart(updateTasks());
        if (!self)
            co_return;
        // TUN comes on once the core may run it; the proxy already runs without it.
        QTimer::singleShot(0, this, [this] {
            // The pointer is a parameter, not a capture: parameters are copied into the
            // coroutine's frame, while captures live in the lambda object, which is gone once this
            // statement ends.
            startDetached(
                [](QPointer<AppController> controller) -> QCoro::Task<> {
                    if (!controller)
                        co_return;
                    ProfileApplier &applier = controller->m_services.applier;
                    const bool allowed = co_await applier.requestAdmin(true);
                    if (!allowed || !controller)
                        co_return;
                    try {
                        co_await applier.updateClashConfig();
                    } catch (...) {
                        log(QStringLiteral("[ClashConfig] update failed: ") +
                            failureText(std::current_exception()));
                        co_return;
                    }
                    if (controller)
                        controller->backgroundLoad();
                }(QPointer<AppController>(this)),
                QStringLiteral("[Start]"));
        });
        QTimer::singleShot(1000, this, &AppController::addCheckIpNumDebounce);
        co_return;
    }
    if (m_services.applier.needsReapply()) {
        co_await quickSetupConfig(std::nullopt);
        if (!self)
            co_return;
    }
    co_await m_services.state.handleStart(updateTasks());
    if (!self)
        co_return;
    QTimer::singleShot(1000, this, &AppController::addCheckIpNumDebounce);
    backgroundLoad();
}

QCoro::Task<> AppController::quickSetupConfig(std::optional<bool> enableTun)
{
    ProfileApplier &applier = m_services.applier;
    co_await safeRun<void>([&applier, enableTun] { return applier.setupConfig(enableTun); });
}

void AppController::backgroundLoad()
{
    QTimer::singleShot(0, this, [this] {
        startDetached(
            [](QPointer<AppController> controller) -> QCoro::Task<> {
                if (!controller)
                    co_return;
                try {
                    ProfileApplier &applier = controller->m_services.applier;
                    // Both tasks start when called, so they run side by side; awaiting them one
                    // after the other only collects the results. If either throws, the pause and
                    // the garbage collection request are skipped.
                    auto groups = applier.updateGroups();
                    auto providers = applier.updateProviders();
                    co_await std::move(groups);
                    co_await std::move(providers);
                    co_await QCoro::sleepFor(std::chrono::seconds(2));
                    if (!controller)
                        co_return;
                    co_await controller->m_services.core.requestGc();
                } catch (...) {
                    log(QStringLiteral("Background load error: ") +
                        failureText(std::current_exception()));
                }
            }(QPointer<AppController>(this)),
            QStringLiteral("[Start]"));
    });
}

// With silence an exception from the applier reaches the caller and skips the IP check, which is
// why init() and initStatus() catch it. Otherwise the work goes through safeRun() with needLoading
// set.
QCoro::Task<> AppController::applyProfile(bool silence)
{
    QPointer<AppController> self(this);
    ProfileApplier &applier = m_services.applier;
    if (silence)
        co_await applier.applyProfile();
    else
        co_await safeRun<void>([&applier] { return applier.applyProfile(); },
                               {.needLoading = true});
    if (self)
        addCheckIpNumDebounce();
}

void AppController::applyProfileDebounce(bool silence)
{
    m_services.debouncer.call(
        FunctionTag::applyProfile,
        [self = QPointer<AppController>(this), silence] {
            if (self)
                startDetached(self->applyProfile(silence), QStringLiteral("[Apply]"));
        },
        std::nullopt, this);
}

void AppController::handleChangeProfile()
{
    // Delays measured under the old profile are dropped first. The apply is not awaited, so logs
    // and requests are emptied while it may still be running.
    m_services.app.delayDataSource()->setValue({});
    startDetached(applyProfile(false), QStringLiteral("[Apply]"));
    CellOperations::replaceWithEmpty(*m_services.app.logs(), AppState::profileChangeBound);
    CellOperations::replaceWithEmpty(*m_services.app.requests(), AppState::profileChangeBound);
}

QCoro::Task<> AppController::updateClashConfig()
{
    ProfileApplier &applier = m_services.applier;
    co_await safeRun<void>([&applier] { return applier.updateClashConfig(); },
                           {.needLoading = true});
}

void AppController::updateClashConfigDebounce()
{
    m_services.debouncer.call(
        FunctionTag::updateClashConfig,
        [self = QPointer<AppController>(this)] {
            if (self)
                startDetached(self->updateClashConfig(), QStringLiteral("[ClashConfig]"));
        },
        std::nullopt, this);
}

// Stops proxying if it runs, replaces the core process, sets the new core up and starts again what
// was running before. An exception from the process restart or from initCore() goes to the caller;
// one from the apply is logged and the start still follows.
QCoro::Task<> AppController::restartCore()
{
    log(QStringLiteral("restart core"));
    QPointer<AppController> self(this);
    const bool wasRunning = m_services.app.runTime()->value().has_value();
    if (wasRunning)
        co_await m_services.state.handleStop();
    if (!self)
        co_return;
    co_await m_services.platform.restartCoreProcess();
    if (!self)
        co_return;
    // An apply still running spoke to the old core: the new one is set up afresh.
    m_services.applier.coreReplaced();
    // Cleared before initCore(): if that throws, the flag stays false and the next start
    // initialises the core again.
    m_coreInitialised = false;
    co_await initCore();
    if (!self)
        co_return;
    m_coreInitialised = true;
    try {
        co_await m_services.applier.applyProfile();
    } catch (...) {
        log(QStringLiteral("restartCore: applyProfile failed: ") +
            failureText(std::current_exception()));
    }
    if (self && wasRunning)
        co_await m_services.state.handleStart(updateTasks());
}

void AppController::setDelay(const Delay &delay)
{
    m_groups->setDelay(delay);
}

void AppController::setProvider(const ExternalProvider &provider)
{
    m_groups->setProvider(provider);
}

void AppController::updateGroupsDebounce()
{
    m_groups->updateGroupsDebounce();
}

void AppController::setLoading(bool loading)
{
    m_services.app.loading()->setValue(loading);
}

// The text is logged either way. With silence it goes to a notice, otherwise to a dialog that is
// not awaited, so the caller carries on while it is open.
void AppController::reportFailure(const QString &text, bool silence)
{
    log(text);
    if (silence) {
        m_services.state.showNotifier(text);
        return;
    }
    startDetached(m_services.state.showMessage(text, AppLocalizations::instance().tip()),
                  QStringLiteral("[Dialog]"));
}

// ---- the update loop's tasks

std::vector<std::function<QCoro::Task<>()>> AppController::updateTasks()
{
    QPointer<AppController> self(this);
    // These lambdas do capture self, so the std::function objects must stay alive as long as the
    // tasks they returned: a coroutine reads captures from its lambda object.
    return {[self]() -> QCoro::Task<> {
                if (self)
                    co_await self->updateRunTime();
            },
            [self]() -> QCoro::Task<> {
                if (self)
                    co_await self->updateTraffic();
            }};
}

// An unknown window visibility is not equal to false, so it counts as visible; only a window known
// to be hidden stops the updates.
bool AppController::shouldUpdateTraffic() const
{
    return m_services.view.isCurrentPage(PageLabel::dashboard)->value() &&
           m_services.platform.isApplicationActive() &&
           m_services.platform.isWindowVisible() != std::optional<bool>(false);
}

QCoro::Task<> AppController::updateRunTime()
{
    auto *runTime = m_services.app.runTime();
    const std::optional<std::int64_t> elapsed = m_services.state.runTime();
    if (!elapsed) {
        if (runTime->value())
            runTime->setValue(std::nullopt);
        co_return;
    }
    // The first value is written even when the dashboard is out of sight, because its presence
    // marks proxying as running for updateStart(). After that the cell is refreshed only while it
    // can be seen.
    if (runTime->value() && !shouldUpdateTraffic())
        co_return;
    runTime->setValue(elapsed);
}

QCoro::Task<> AppController::updateTraffic()
{
    if (!shouldUpdateTraffic())
        co_return;
    QPointer<AppController> self(this);
    const Traffic traffic = co_await m_services.core.getTraffic();
    if (!self)
        co_return;
    CellOperations::append(*m_services.app.traffics(), traffic);
    const Traffic total = co_await m_services.core.getTotalTraffic();
    if (self)
        m_services.app.totalTraffic()->setValue(total);
}

// ---- small operations

QCoro::Task<bool> AppController::savePreferences()
{
    const bool saved = co_await m_services.saver.saveNow();
    co_return saved;
}

void AppController::savePreferencesDebounce()
{
    m_services.saver.saveDebounced();
}

// Raises a counter through the debouncer instead of checking the address itself. Starts, stops and
// applies end here, as does the recheckIp callback given to the helpers.
void AppController::addCheckIpNumDebounce()
{
    QPointer<AppController> self(this);
    m_services.debouncer.call(
        FunctionTag::addCheckIpNum,
        [self] {
            if (self)
                CellOperations::increment(*self->m_services.app.checkIpNum());
        },
        std::nullopt, this);
}

void AppController::addLog(const Log &log)
{
    FixedList<Log> logs = m_services.app.logs()->value();
    logs.add(log);
}

void AppController::toPage(PageLabel page)
{
    m_services.app.currentPageLabel()->setValue(page);
}

void AppController::backBlock()
{
    m_services.app.backBlock()->setValue(true);
}

void AppController::unBackBlock()
{
    m_services.app.backBlock()->setValue(false);
}

// Saves and hides the window; nothing exits here. While backBlock is set the call does nothing,
// not even the save.
QCoro::Task<> AppController::handleBackOrExit()
{
    if (m_services.app.backBlock()->value())
        co_return;
    QPointer<AppController> self(this);
    co_await savePreferences();
    if (self)
        m_services.platform.hideWindow();
}

void AppController::updateViewSize(ViewSize size)
{
    QPointer<AppController> self(this);
    QTimer::singleShot(0, this, [self, size] {
        if (self)
            self->m_services.app.viewSize()->setValue(size);
    });
}

void AppController::updateVisible()
{
    // Unknown visibility counts as visible here and leads to hiding, the opposite of the choice in
    // init().
    const std::optional<bool> visible = m_services.platform.isWindowVisible();
    if (visible.value_or(true))
        m_services.platform.hideWindow();
    else
        m_services.platform.showWindow();
}

// ---- exit

QCoro::Task<> AppController::handleExit()
{
    if (m_exiting)
        co_return;
    // Set before the first co_await and never reset, so a second call made while the steps run
    // returns at once.
    m_exiting = true;
    log(QStringLiteral("[Exit] shutting down"));
    m_wakelock->stopAutoRecovery();
    // The system's DNS and proxy must be put back even when a step is slow: the deadline
    // leaves room for the tools, and only a step that hangs is cut off.
    m_exitDeadline.start(Timings::current().exitDeadline);
    QPointer<AppController> self(this);
    ControllerPlatform &platform = m_services.platform;
    try {
        co_await savePreferences();
        // A logout just before quitting reaches the keychain, or stays recorded for the next
        // start.
        if (self)
            co_await platform.settleSecrets();
        if (self && m_services.store) {
            // A clean exit leaves nothing to recover at the next start.
            co_await m_services.store->setBool(kTunRunningKey, false);
        }
        if (self)
            co_await platform.restoreDns();
        if (self)
            co_await platform.stopSystemProxy();
        // The core is shut down after DNS and the system proxy are restored, so the system no
        // longer points at it when it stops, and before the link to it is destroyed.
        if (self)
            co_await m_services.core.shutdown();
        if (self)
            co_await platform.destroyCoreLink();
    } catch (...) {
        log(QStringLiteral("[Exit] ") + failureText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_exitDeadline.stop();
    platform.exitProcess();
}
