#include "app/application.h"

#include "app/desktop_platform.h"
#include "app/secret_notices.h"
#include "app/write_failure_text.h"
#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "clash/clash_message.h"
#include "clash/clash_service.h"
#include "clash/core_config_validator.h"
#include "common/async/debouncer.h"
#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "common/async/timings.h"
#include "common/base/app_path.h"
#include "common/base/common_print.h"
#include "common/base/core_socket_folder.h"
#include "common/config/app_config.h"
#include "common/config/preferences.h"
#include "common/config/preferences_store.h"
#include "common/config/remote_config.h"
#include "common/desktop/app_navigator.h"
#include "common/desktop/app_window.h"
#include "common/desktop/render.h"
#include "common/desktop/system_tray.h"
#include "common/desktop/tray_menu_model.h"
#include "common/desktop/user_activity_filter.h"
#include "common/net/app_proxy_policy.h"
#include "common/net/app_requests.h"
#include "common/net/network_interface_ext.h"
#include "common/platform/instance_activation.h"
#include "common/platform/single_instance_lock.h"
#include "common/platform/ui_manager.h"
#include "common/profiles/panel_subscription.h"
#include "common/profiles/profile_operations.h"
#include "common/profiles/profile_store.h"
#include "controller/app_controller.h"
#include "controller/app_secure_store.h"
#include "controller/clash_manager.h"
#include "controller/core_profile_applier.h"
#include "controller/limit_notices.h"
#include "controller/maintenance_seams.h"
#include "controller/panel_preferences_adapter.h"
#include "controller/profile_upkeep.h"
#include "controller/proxy_groups.h"
#include "core_config/core_config_builder.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "manager/app_state_manager.h"
#include "manager/controller_operations.h"
#include "manager/controller_secret.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "manager/locale_manager.h"
#include "manager/manager_services.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/subscribe_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "state/config_saver.h"
#include "state/state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {
// Write end of the self-pipe used to turn SIGTERM/SIGINT into an event-loop event.
int g_signalWriteFd = -1;

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(g_signalWriteFd, &byte, 1);
}

// How long a later launch waits for the running instance to take its request before it says
// so (it goes on waiting for the answer, as long as a quit may take), and how often it looks
// at the lock meanwhile.
constexpr std::chrono::milliseconds kActivationTimeout{2000};
constexpr std::chrono::milliseconds kLookAgain{100};
// How much longer than a quit may take a launch waits for the previous instance to end.
constexpr std::chrono::milliseconds kQuitMargin{2000};

void logStep(const QString &text)
{
    CommonPrint::log(QStringLiteral("[Init] ") + text);
}

// The marker of a run that did not end cleanly names the socket folder it left behind (an
// older marker is empty).
void removeSocketFolderLeftIn(const QString &marker)
{
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString folder = QFile::decodeName(file.read(4096)).trimmed();
    if (!folder.isEmpty() && CoreSocketFolder::removeLeftOver(folder))
        logStep(QStringLiteral("the socket folder of the last run removed"));
}

int osMajorVersion()
{
    return std::max(0, QOperatingSystemVersion::current().majorVersion());
}

Brightness platformBrightness()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? Brightness::dark : Brightness::light;
}

// A quit request of the system (the application menu's quit, the session ending) goes
// through the controller's exit instead of ending the event loop at once.
class QuitFilter : public QObject {
public:
    QuitFilter(std::function<void()> onQuit, QObject *parent)
        : QObject(parent)
        , m_onQuit(std::move(onQuit))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            m_onQuit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onQuit;
};
// Where the public-IP checks ask. TAVRIX_TRACE_URLS (addresses separated by commas) replaces
// both trace lists, so that runs under test stay on the machine.
NetworkEndpoints traceEndpoints()
{
    NetworkEndpoints endpoints = NetworkEndpoints::defaults();
    const QString override = qEnvironmentVariable("TAVRIX_TRACE_URLS");
    if (!override.isEmpty()) {
        const QStringList urls = override.split(QLatin1Char(','), Qt::SkipEmptyParts);
        endpoints.publicTraceUrls = urls;
        endpoints.domesticTraceUrls = urls;
    }
    return endpoints;
}

// Asks the instance holding the lock for its window and waits, as long as a quit may take,
// for its answer or for the lock (`attempt` says how the last try went). True once the
// instance shows its window.
bool waitForRunningInstance(SingleInstanceLock &lock, const QString &activationSocket,
                            const QString &lockFile, SingleInstanceLock::Attempt &attempt)
{
    // The request stays open while the launch waits: an instance busy for a moment (its
    // interface thread held up) answers it as soon as it goes on, and shows its window.
    std::optional<InstanceActivation::Request> request;
    request.emplace(activationSocket, kActivationTimeout);
    const QDeadlineTimer deadline(Timings::current().exitDeadline + kQuitMargin);
    QDeadlineTimer askAgain(kActivationTimeout);
    bool told = false;
    const auto tell = [&told](const QString &what) {
        if (!std::exchange(told, true))
            logStep(what);
    };
    while (true) {
        const std::optional<InstanceActivation::Answer> answer = request->wait(kLookAgain);
        if (answer == InstanceActivation::Answer::shown) {
            logStep(
                QStringLiteral("another instance is running: it shows its window, this one ends"));
            return true;
        }
        if (answer == InstanceActivation::Answer::quitting)
            tell(QStringLiteral("the running instance is quitting: waiting for it to end"));
        if (answer == InstanceActivation::Answer::none)
            tell(QStringLiteral("the running instance does not answer: waiting for it"));
        if (!answer && askAgain.hasExpired())
            tell(QStringLiteral("the running instance does not answer yet: still asking it while "
                                "waiting for it"));
        if (answer) {
            // Nothing took the request (the instance hung up, or does not listen yet): it is
            // asked anew now and then.
            if (answer == InstanceActivation::Answer::none && askAgain.hasExpired()) {
                request.emplace(activationSocket, kLookAgain);
                askAgain.setRemainingTime(kActivationTimeout);
            } else {
                QThread::msleep(static_cast<unsigned long>(kLookAgain.count()));
            }
        }
        attempt = lock.tryAcquire(lockFile);
        if (attempt.outcome != SingleInstanceLock::Outcome::heldElsewhere || deadline.hasExpired())
            return false;
    }
}

} // namespace

// Everything the running application is made of, grouped by who owns it.
struct Application::Services {
    explicit Services(QObject *owner)
        : state(new GlobalState(owner))
        , navigator(new AppNavigator(owner))
    {
    }

    // Children of the application object, made with it: they outlive every member below.
    GlobalState *state;
    AppNavigator *navigator;

    // Watched, not owned: the root view's window and what stands on it (children of the
    // application object, or of the window), and the controller (a child of the application
    // object, deleted before the services it works through). Each may be gone.
    QPointer<QQuickWindow> window;
    QPointer<Render> render;
    QPointer<AppWindow> appWindow;
    QPointer<SystemTray> tray;
    QPointer<AppController> controller;

    // Shared with the panel's storage, which keeps them for the process.
    std::shared_ptr<AppSecureStore> secrets;
    std::shared_ptr<PanelPreferencesAdapter> panelPreferences;

    // Owned here, in the order start-up builds them: they are torn down in reverse, so each
    // may use the ones above it.
    SingleInstanceLock lock;
    // Built from the global state once the stored configuration is in it.
    std::unique_ptr<AppStateCells> app;
    std::unique_ptr<ConfigCells> config;
    std::unique_ptr<ViewState> view;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<ConfigSaver> saver;
    // Outlives the service that listens in it.
    std::unique_ptr<CoreSocketFolder> socketFolder;
    std::unique_ptr<ClashService> service;
    ClashMessage hub;
    std::unique_ptr<ClashCore> core;
    std::unique_ptr<ProfileStore> profileStore;
    std::unique_ptr<CoreConfigValidator> validator;
    std::unique_ptr<ProfileOperations> profiles;
    std::unique_ptr<PanelSubscriptionImport> panelImport;
    std::unique_ptr<CoreConfigBuilder> builder;
    std::unique_ptr<CoreProfileApplier> applier;
    std::unique_ptr<DesktopPlatform> platform;
    std::unique_ptr<ClashManager> manager;
    std::unique_ptr<ControllerOperations> operations;
    // The dashboard's ticker and the public-IP detector live for the whole process; the
    // app-state manager as long as the root view.
    std::unique_ptr<DashboardRefreshManager> refresh;
    std::unique_ptr<DetectionState> detection;
    // The requests of the public-IP checks.
    std::unique_ptr<AppRequests> traces;
    std::unique_ptr<AppStateManager> stateManager;
    std::unique_ptr<LocaleManager> locale;

    // Plain values of this run.
    QString socketPath;
    QString runMarker;
    int version = 0;
};

Application::Application(QObject *parent)
    : QObject(parent)
    , m_services(std::make_unique<Services>(this))
    , m_engine(std::make_unique<QQmlApplicationEngine>())
{
    GlobalState::setProcessInstance(m_services->state);
    m_services->state->setNavigator(m_services->navigator);
    m_services->state->setUrlOpener([](const QUrl &url) { QDesktopServices::openUrl(url); });
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_groupTimer.setSingleShot(true);
    m_profileTimer.setSingleShot(true);
    QCoreApplication::instance()->installEventFilter(
        new QuitFilter([this] { requestExit(QStringLiteral("quit request")); }, this));
    watchTerminationSignals();
}

Application::~Application()
{
    if (m_services->window)
        disconnect(m_services->window, nullptr, this, nullptr);
    // A window that still holds the keyboard focus moves it while it is torn down, when
    // part of it is already gone: let go of the focus while the whole window stands.
    for (QObject *root : m_engine->rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root)) {
            const auto items = window->contentItem()->childItems();
            for (QQuickItem *item : items)
                item->setFocus(false);
        }
    }
    m_engine.reset(); // the interface goes before the state it shows
    m_root.reset();
    // The managers and then the controller go before the services they work through.
    m_services->stateManager.reset();
    m_services->manager.reset();
    delete m_services->controller;
    CommonPrint::setSink({});
    if (m_services->service)
        m_services->service->setMessageHub(nullptr);
    GlobalState::setProcessInstance(nullptr);
}

bool Application::loadAppConfig()
{
    try {
        AppConfig::load();
        return true;
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[Init] the application configuration cannot be read: ") +
                         QString::fromUtf8(error.what()));
        return false;
    }
}

QString Application::appName()
{
    const std::optional<AppConfig> &config = AppConfig::instance();
    return config ? config->appName : QStringLiteral("App");
}

GlobalState *Application::globalState() const
{
    return m_services->state;
}

AppNavigator *Application::navigator() const
{
    return m_services->navigator;
}

AppController *Application::controller() const
{
    return m_services->controller;
}

ClashCore *Application::core() const
{
    return m_services->core.get();
}

Application::Launch Application::acquireInstanceLock()
{
    const AppPath &paths = AppPath::instance();
    const QString lockFile = paths.lockFilePath();
    QDir().mkpath(paths.homeDirPath());
    const QString activationSocket = InstanceActivation::socketPathFor(lockFile);
    SingleInstanceLock::Attempt attempt = m_services->lock.tryAcquire(lockFile);
    if (attempt.outcome == SingleInstanceLock::Outcome::heldElsewhere) {
        // The running instance may be hidden, or have no tray to show it from: a launch shows
        // it. One on its way out (or gone quiet) is waited for, as long as a quit may take.
        if (waitForRunningInstance(m_services->lock, activationSocket, lockFile, attempt))
            return {};
    }
    if (attempt.outcome == SingleInstanceLock::Outcome::taken) {
        logStep(QStringLiteral("single-instance lock taken"));
        listenForLaterLaunches(activationSocket);
        return {.proceed = true};
    }
    // Told in the language the stored settings chose, where they can be read.
    AppLocalizations::load(
        LocaleResolver::localeForSetting(Preferences::storedLocale(paths.sharedPreferencesPath())));
    Launch cannot{.exitCode = 1,
                  .problem = launchProblem(attempt.outcome == SingleInstanceLock::Outcome::failed,
                                           attempt.error, lockFile)};
    logStep(QStringLiteral("cannot start: ") + cannot.problem);
    return cannot;
}

QString Application::launchProblem(bool lockFailed, int error, const QString &lockFile)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (!lockFailed)
        return texts.startOtherInstanceSilent();
    const QString folder = QFileInfo(lockFile).absolutePath();
    if (FileWriteError::kindOf(error) == WriteFailure::diskFull)
        return texts.startDiskFull(folder);
    // A lock file that is there and cannot be opened (another user's, say) on a folder that
    // can be written; anything else is the folder's.
    const bool lockFileIsTheProblem = QFileInfo::exists(lockFile) && error != EROFS &&
                                      QFileInfo(folder).isDir() && QFileInfo(folder).isWritable();
    return lockFileIsTheProblem ? texts.startLockNotWritable(lockFile)
                                : texts.startFolderNotWritable(folder);
}

void Application::listenForLaterLaunches(const QString &socketPath)
{
    auto *activation = new InstanceActivation(this);
    if (!activation->listen(socketPath)) {
        CommonPrint::log(QStringLiteral("[Window] later launches cannot reach this one"));
        delete activation;
        return;
    }
    // A launch while this one quits waits for it to end instead of asking for its window.
    activation->setQuitting([this] {
        const AppController *controller = m_services->controller;
        return m_disposed || m_quitRequested || (controller && controller->isExiting());
    });
    connect(activation, &InstanceActivation::showRequested, this, [this] {
        CommonPrint::log(QStringLiteral("[Window] another launch asked for the window"));
        if (m_services->appWindow)
            m_services->appWindow->show();
    });
}

void Application::start()
{
    startDetached(startUp(), QStringLiteral("[Init]"));
}

// Start-up, phase by phase. Each phase that waits checks afterwards that the application is
// still there; a phase that fails ends start-up with startFailed.
QCoro::Task<> Application::startUp()
{
    QPointer<Application> self(this);
    const bool endedUncleanly = markThisRun();

    co_await loadRemoteConfiguration();
    if (!self)
        co_return;
    m_services->version = osMajorVersion();
    logStep(QStringLiteral("system version %1").arg(m_services->version));

    const bool linked = co_await startCoreLink();
    if (!self || !linked)
        co_return;

    co_await openConfiguration(m_services->version);
    if (!self)
        co_return;

    cleanUpProfileCopies();
    startWebDashboardUnpacking();
    buildProfileServices();
    buildDesktopPlatform();
    co_await putBackWhatAnEarlierRunLeft(endedUncleanly);
    if (!self)
        co_return;
    buildPanelImport();

    co_await choosePanelAddress();
    if (!self)
        co_return;
    installProxyPolicy();

    if (!loadRootView())
        emit startFailed(1);
}

bool Application::markThisRun()
{
    Services &s = *m_services;
    s.state->isService = false;
    // A run that ends cleanly removes its marker: one found here means the last run was
    // killed or crashed, and may have left the system proxy and DNS changed.
    s.runMarker = QDir(AppPath::instance().homeDirPath()).filePath(QStringLiteral("running"));
    const bool endedUncleanly = QFileInfo::exists(s.runMarker);
    // The marker names the run's socket folder: a killed run cannot remove it itself.
    if (endedUncleanly)
        removeSocketFolderLeftIn(s.runMarker);
    s.socketFolder = std::make_unique<CoreSocketFolder>();
    s.socketPath = s.socketFolder->socketPath();
    QFile marker(s.runMarker);
    if (!marker.open(QIODevice::WriteOnly) ||
        marker.write(QFile::encodeName(s.socketFolder->folder())) < 0)
        CommonPrint::log(QStringLiteral("[Init] the run marker cannot be written"));
    return endedUncleanly;
}

QCoro::Task<> Application::loadRemoteConfiguration()
{
    // Bounded by its own deadline, never fails.
    co_await RemoteConfig::load();
    logStep(QStringLiteral("remote configuration loaded"));

    PanelHttp::instance().setBaseUrlResolver([]() -> QCoro::Task<std::optional<QString>> {
        try {
            co_await RemoteConfig::load();
            const QString address = RemoteConfig::instance().apiBaseUrl;
            if (address.isEmpty())
                co_return std::nullopt;
            co_return address;
        } catch (...) {
            CommonPrint::log(QStringLiteral("Config refresh callback error: ") +
                             failureText(std::current_exception()));
            co_return std::nullopt;
        }
    });
    logStep(QStringLiteral("panel address hook installed"));
}

QCoro::Task<bool> Application::startCoreLink()
{
    // Bind the socket and start the core before any screen exists.
    QPointer<Application> self(this);
    Services &s = *m_services;
    const AppPath &paths = AppPath::instance();
    s.service = std::make_unique<ClashService>(
        ClashService::Settings{s.socketPath, paths.corePath(), paths.homeDirPath()},
        [state = QPointer<GlobalState>(s.state)](const QString &text) {
            if (state)
                state->showNotifier(text);
        });
    s.service->setMessageHub(&s.hub);
    connect(s.service.get(), &ClashService::coreEnded, this, &Application::onCoreEnded);
    s.core = std::make_unique<ClashCore>(s.service.get(), paths.homeDirPath());
    s.state->setCoreListener({[core = s.core.get()] { return core->startListener(); },
                              [core = s.core.get()] { return core->stopListener(); }});
    s.service->startAll();
    try {
        co_await s.core->preload();
    } catch (...) {
        CommonPrint::log(QStringLiteral("[Init] the core link cannot start: ") +
                         failureText(std::current_exception()));
        if (self)
            emit startFailed(1);
        co_return false;
    }
    if (!self)
        co_return false;
    logStep(QStringLiteral("core link ready"));
    co_return true;
}

void Application::cleanUpProfileCopies()
{
    Services &s = *m_services;
    const AppPath &paths = AppPath::instance();
    // The plain copies the core reads live in the session's own runtime folder where there is
    // one (it goes with the session, whatever becomes of the process); copies an earlier run
    // left in the home's scratch folder go as well.
    const QString session = sessionFolder();
    s.profileStore = std::make_unique<ProfileStore>(
        ProfileStore::Locations{paths.profilesPath(), session.isEmpty() ? scratchPath() : session});
    s.profileStore->cleanupAll();
    if (!session.isEmpty())
        ProfileStore({paths.profilesPath(), scratchPath()}).cleanupAll();
    s.core->setProfileStore(s.profileStore.get());
    logStep(QStringLiteral("plain profile copies cleaned up"));
}

QString Application::sessionFolder()
{
    // Only a folder of this user's alone: XDG_RUNTIME_DIR as the session sets it up.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime.isEmpty() || ::lstat(runtime.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(runtime);
}

QString Application::scratchPath()
{
    QString scratch = QDir(AppPath::instance().homeDirPath()).filePath(QStringLiteral("scratch"));
    QDir().mkpath(scratch);
    return scratch;
}

void Application::startWebDashboardUnpacking()
{
    // Only the core's web dashboard reads the unpacked files, and only when the user opens it:
    // the unpacking goes on beside the rest of start-up instead of holding the window back.
    startDetached(
        [](QString uiPath, QString scratchPath) -> QCoro::Task<> {
            try {
                UiManager ui(uiPath, scratchPath);
                co_await ui.initializeUI();
                logStep(QStringLiteral("web dashboard ready"));
            } catch (...) {
                CommonPrint::log(QStringLiteral("Failed to initialize UI: ") +
                                 failureText(std::current_exception()));
            }
        }(AppPath::instance().uiPath(), scratchPath()),
        QStringLiteral("[Init]"));
    logStep(QStringLiteral("web dashboard unpacking started"));
    logStep(QStringLiteral("crash reporting is disabled: no reporting endpoint was configured "
                           "for this build"));
}

void Application::buildProfileServices()
{
    // What the controller and the panel hooks use to read, update and apply profiles.
    Services &s = *m_services;
    s.validator = std::make_unique<CoreConfigValidator>(*s.core);
    s.profiles = std::make_unique<ProfileOperations>(
        *s.profileStore,
        [](QString url, std::shared_ptr<CancelToken> cancel) {
            return AppRequests::instance().getFileResponseForUrl(std::move(url), std::move(cancel));
        },
        *s.validator);
    s.builder = std::make_unique<CoreConfigBuilder>(CoreConfigBuilder::Sources{
        .config = [state = s.state]() -> const Config & { return state->config(); },
        .profileConfig = [core =
                              s.core.get()](QString id) { return core->getConfig(std::move(id)); },
        .uiPath = [] { return AppPath::instance().uiPath(); },
        .providersFilePath =
            [](const QString &id, const QString &type, const QString &url) {
                return AppPath::instance().getProvidersFilePath(id, type, url);
            },
        .remoteHostsMapping = [] { return RemoteConfig::instance().hostsMapping; },
        .scriptRunnerPath = AppPath::instance().scriptRunnerPath(),
        .nodeExclusionPastLimit =
            [state = s.state](const QStringList &groups) {
                state->showNotifier(LimitNotices::nodeExclusionPastLimit(groups));
            },
    });
    s.applier = std::make_unique<CoreProfileApplier>(*s.state, *s.app, *s.config, *s.view, *s.core,
                                                     *s.profiles, *s.builder);
}

void Application::buildDesktopPlatform()
{
    Services &s = *m_services;
    s.platform = std::make_unique<DesktopPlatform>(
        DesktopPlatform::Settings{AppPath::instance().homeDirPath(), appName(),
                                  s.preferences->filePath(), s.socketPath, s.runMarker},
        *s.core, s.secrets);
    // The launcher's installed icon follows the theme's light icon, as the window's does.
    auto followLightIcon = [this, light = std::optional<bool>()]() mutable {
        if (!m_services || !m_services->platform || !m_services->config)
            return;
        const bool wanted = m_services->config->themeSetting()->value().useLightIcon;
        if (light == wanted)
            return;
        light = wanted;
        m_services->platform->setLightLauncherIcon(wanted);
    };
    followLightIcon();
    connect(s.config->themeSetting(), &StateCell::valueChanged, this, followLightIcon);
}

void Application::buildPanelImport()
{
    Services &s = *m_services;
    s.panelImport = std::make_unique<PanelSubscriptionImport>(PanelSubscriptionImport::Seams{
        .subscribeUrl = []() -> QCoro::Task<std::optional<QString>> {
            SubscribeService service;
            const SubscribeData data = co_await service.getSubscribe();
            co_return data.subscribeUrl;
        },
        .updateProfile =
            [profiles = s.profiles.get()](Profile profile, std::shared_ptr<CancelToken> cancel) {
                return profiles->update(std::move(profile), std::move(cancel));
            },
        .profiles = [config = s.config.get()] { return config->profiles()->value(); },
        .addProfileAndApply = [this](Profile profile) -> QCoro::Task<> {
            QPointer<Application> app(this);
            Services &services = *m_services;
            const QString id = profile.id;
            CellOperations::setProfile(*services.config->profiles(), std::move(profile));
            services.config->currentProfileId()->setValue(id);
            if (services.controller)
                co_await services.controller->applyProfile(true);
        },
    });
    logStep(QStringLiteral("profile operations and panel subscription import ready"));
}

void Application::installProxyPolicy()
{
    AppProxyPolicy::install(
        [state = QPointer<GlobalState>(m_services->state)]() -> std::optional<int> {
            if (!state || !state->isStart())
                return std::nullopt;
            return state->config().patchClashConfig.mixedPort;
        });
    logStep(QStringLiteral("process HTTP policy installed"));
}

QCoro::Task<> Application::openConfiguration(int version)
{
    QPointer<Application> self(this);
    Services &s = *m_services;
    const AppPath &paths = AppPath::instance();

    AppState appState;
    appState.version = version;
    appState.brightness = platformBrightness();
    s.state->setAppState(std::move(appState));

    s.secrets = AppSecureStore::forPlatform(
        QDir(paths.homeDirPath()).filePath(QStringLiteral("keychain_pending.json")));
    // A secret the user gave that is kept for this run only: the user learns that the next
    // start asks for it again.
    new SecretNotices(
        *s.secrets, [state = s.state](const QString &text) { state->showNotifier(text); }, this);
    s.preferences = std::make_unique<Preferences>(paths.sharedPreferencesPath(), s.secrets);
    // A write that fails (a full disk, a home that cannot be written) keeps the old file and
    // is tried again; the user is told why, since the change is not stored yet.
    if (PreferencesStore *store = s.preferences->store())
        store->setFailureHandler([state = s.state](WriteFailure kind, const QString &folder) {
            state->showNotifier(writeFailureText(kind, folder));
        });
    s.state->setPreferencesStore(s.preferences->store());
    s.panelPreferences = std::make_shared<PanelPreferencesAdapter>(s.preferences->store());
    PanelStorage::instance().setPreferencesStore(s.panelPreferences);
    PanelStorage::instance().setSecureStore(s.secrets);

    std::optional<Config> stored = co_await s.preferences->getConfig();
    if (!self)
        co_return;
    Config config = stored.value_or(Config{});
    config = co_await s.preferences->migrateOldData(std::move(config));
    if (!self)
        co_return;
    s.state->setConfig(std::move(config));
    s.app = std::make_unique<AppStateCells>(*s.state);
    s.config = std::make_unique<ConfigCells>(*s.state);
    s.view = std::make_unique<ViewState>(*s.state, *s.app, *s.config,
                                         [] { return RemoteConfig::instance().ticketsEnabled; });
    AppLocalizations::load(LocaleResolver::localeForSetting(s.state->config().appSetting.locale));
    s.refresh = std::make_unique<DashboardRefreshManager>();
    s.traces = std::make_unique<AppRequests>(traceEndpoints());
    s.detection = std::make_unique<DetectionState>(
        *s.state, Debouncer::instance(),
        DetectionState::Seams{
            .checkIp =
                [traces = s.traces.get()](std::shared_ptr<CancelToken> cancel) {
                    return traces->checkIp(std::move(cancel));
                },
            .checkIpDomestic =
                [traces = s.traces.get()](std::shared_ptr<CancelToken> cancel) {
                    return traces->checkIpDomestic(std::move(cancel));
                },
            .failureText =
                [] {
                    return AppLocalizations::instance().messageForKey(
                        QStringLiteral("tryManualRefresh"));
                },
        });
    s.saver = std::make_unique<ConfigSaver>(*s.state, Debouncer::instance(),
                                            [preferences = s.preferences.get()](Config value) {
                                                return preferences->saveConfig(std::move(value));
                                            });
    // The saver watches the cells by now, so a repair is stored too.
    ensureControllerSecret(*s.config);
    s.locale = std::make_unique<LocaleManager>(*s.config);
    logStep(QStringLiteral("stored configuration loaded"));
}

QCoro::Task<> Application::putBackWhatAnEarlierRunLeft(bool endedUncleanly)
{
    DesktopPlatform &platform = *m_services->platform;
    // A resolver an earlier run added and did not take out again is recorded: it goes now,
    // before this run may add it again. Nothing runs when none is recorded.
    try {
        co_await platform.restoreDns();
    } catch (...) {
        CommonPrint::log(QStringLiteral("[Init] the DNS list cannot be put back: ") +
                         failureText(std::current_exception()));
    }
    if (!endedUncleanly)
        co_return;
    CommonPrint::log(QStringLiteral("[Init] the last run did not end cleanly: the system proxy "
                                    "it may have left is removed"));
    try {
        co_await platform.stopSystemProxy();
    } catch (...) {
        CommonPrint::log(QStringLiteral("[Init] the system proxy cannot be removed: ") +
                         failureText(std::current_exception()));
    }
}

void Application::onCoreEnded()
{
    Services &s = *m_services;
    AppController *controller = s.controller;
    if (!controller || controller->isExiting() || !s.state->isStart())
        return;
    // Nothing proxies any more: the application says so (and takes its system proxy back)
    // instead of pointing the machine at a dead port until the user restarts the core.
    CommonPrint::log(QStringLiteral("[Core] the core ended while proxying: proxying stops"));
    // Shown stopped at once: the stop itself waits for the dead core's requests to time out.
    s.app->runTime()->setValue(std::nullopt);
    startDetached(controller->updateStatus(false), QStringLiteral("[Core]"));
}

QCoro::Task<> Application::choosePanelAddress()
{
    PanelStorage &storage = PanelStorage::instance();
    try {
        const QString remote = RemoteConfig::instance().apiBaseUrl;
        if (!remote.isEmpty()) {
            co_await storage.setBaseUrl(remote);
            PanelHttp::instance().resetClient();
        } else {
            const std::optional<QString> stored = co_await storage.getBaseUrl();
            const std::optional<AppConfig> &appConfig = AppConfig::instance();
            if ((!stored || stored->isEmpty()) && appConfig && !appConfig->apiBaseUrls.isEmpty()) {
                co_await storage.setBaseUrl(appConfig->apiBaseUrls.first());
                PanelHttp::instance().resetClient();
            }
        }
    } catch (...) {
        CommonPrint::log(QStringLiteral("[Init] the panel address cannot be stored: ") +
                         failureText(std::current_exception()));
    }
    logStep(QStringLiteral("panel address chosen"));
}

bool Application::loadRootView()
{
    Services &s = *m_services;
    if (m_rootSetup)
        m_root = m_rootSetup(RootServices{*s.state, *s.app, *s.config, *s.view, *s.panelImport,
                                          *s.navigator, *s.detection, *s.refresh,
                                          s.preferences->store(), *s.secrets});
    m_engine->setInitialProperties(
        {{QStringLiteral("appName"), appName()}, {QStringLiteral("visible"), false}});
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
    auto *window = m_engine->rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!window) {
        logStep(QStringLiteral("the root view cannot be loaded"));
        return false;
    }
    s.window = window;
    s.render = new Render(window, Timings::current().renderPause, this);
    s.appWindow = new AppWindow(window, s.render, this);
    const WindowProps &props = s.state->config().windowProps;
    s.appWindow->init(WindowInitOptions{props.width, props.height, props.isLocked, appName()});
    s.tray = new SystemTray(this);
    s.appWindow->setTrayDestroyer([tray = s.tray] {
        if (tray)
            tray->destroy();
    });
    s.platform->setWindow(s.appWindow);
    s.platform->setTray(s.tray);
    s.platform->setTrayUpdate([this] {
        Services &services = *m_services;
        if (!services.tray)
            return;
        const AppLocalizations &texts = AppLocalizations::instance();
        services.tray->update(services.view->trayState()->value(), appName(),
                              [&texts](const QString &key) { return texts.messageForKey(key); });
    });
    // The menu's texts follow a new language at once (its state says only which was chosen,
    // and changes before the texts are loaded).
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            [platform = s.platform.get()] { platform->updateTray(); });
    // Tray clicks and the close button reach the controller through the managers.
    connect(window, &QObject::destroyed, this, [this] { dispose(); });
    onRootReady(window);
    // With silent launch the window waits for the tray (or the show hot key).
    if (!s.state->config().appSetting.silentLaunch)
        s.appWindow->show();
    logStep(QStringLiteral("the main window is up"));
    return true;
}

void Application::onRootReady(QQuickWindow *window)
{
    armGroupRefresh();
    armProfileUpdate();
    buildController();
    buildManagers(window);
    sendLogLinesToController();
    watchAppState(window);
    initialiseAfterFirstFrame(window);
}

void Application::buildController()
{
    Services &s = *m_services;
    s.controller = new AppController(AppController::Services{{*s.state, *s.app, *s.config, *s.view},
                                                             *s.core,
                                                             *s.saver,
                                                             Debouncer::instance(),
                                                             *s.applier,
                                                             *s.platform,
                                                             s.preferences->store()},
                                     this);
    s.state->setAppController(s.controller);
    s.controller->setMaintenanceSeams(maintenanceSeams());
    s.applier->setSeams(
        {.authorizeCore = [platform = s.platform.get()] { return platform->authorizeCore(); },
         .restartCore = [controller = s.controller]() -> QCoro::Task<> {
             if (controller)
                 co_await controller->restartCore();
         },
         .updateGroupsLater =
             [controller = QPointer<AppController>(s.controller)] {
                 if (controller)
                     controller->groups().scheduleGroupsRetry();
             }});
}

void Application::buildManagers(QQuickWindow *window)
{
    Services &s = *m_services;
    s.manager = std::make_unique<ClashManager>(
        ClashManager::Services{{*s.state, *s.app, *s.config, *s.view},
                               *s.core,
                               s.hub,
                               Debouncer::instance(),
                               *s.controller});
    s.operations =
        std::make_unique<ControllerOperations>(*s.controller, *s.platform, *s.core, *s.state);
    if (!m_managerSetup)
        return;
    DesktopPlatform *platform = s.platform.get();
    m_managerSetup(
        ManagerServices{
            .state = *s.state,
            .app = *s.app,
            .config = *s.config,
            .view = *s.view,
            .operations = *s.operations,
            .debouncer = Debouncer::instance(),
            .window = window,
            .render = s.render,
            .appWindow = s.appWindow,
            .tray = s.tray,
            .systemProxy = platform->systemProxy(),
        },
        ManagerSeams{
            .updateAutoLaunch = [platform](bool enabled) { platform->updateAutoLaunch(enabled); },
            .localIp = []() -> QCoro::Task<QString> {
                co_return NetworkInterfaceExt::getLocalIpAddress();
            },
        });
}

void Application::sendLogLinesToController()
{
    CommonPrint::setSink(
        [controller = QPointer<AppController>(m_services->controller)](const QString &line) {
            if (controller)
                controller->addLog(Log::app(line));
        });
}

void Application::initialiseAfterFirstFrame(QQuickWindow *window)
{
    const auto initialise = [this](const QString &step) {
        logStep(step);
        if (m_services->stateManager)
            m_services->stateManager->firstFrameDrawn();
        emit rootViewShown();
        startDetached(afterFirstFrame(), QStringLiteral("[Init]"));
    };
    // A hidden window draws nothing: a silent launch initialises without waiting for a frame.
    if (m_services->state->config().appSetting.silentLaunch) {
        QTimer::singleShot(0, this, [initialise] {
            initialise(QStringLiteral("silent launch: the window stays hidden"));
        });
        return;
    }
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [initialise] { initialise(QStringLiteral("first frame drawn")); },
        Qt::SingleShotConnection);
}

namespace {

// What the app-state manager does to the controller, the platform and the window.
AppStateManager::Seams appStateSeams(const QPointer<AppController> &controller,
                                     DesktopPlatform *platform, AppStateCells *app,
                                     const QPointer<Render> &render,
                                     const QPointer<AppWindow> &appWindow, QQuickWindow *window)
{
    return AppStateManager::Seams{
        .savePreferences =
            [controller] {
                if (controller)
                    startDetached(controller->savePreferences(), QStringLiteral("[Config]"));
            },
        .updateDns = [platform](bool restore) { return platform->updateDns(restore); },
        // The window's own appearance is the platform's on this system.
        .updateWindowBrightness = {},
        .updateBrightness =
            [app, window = QPointer<QQuickWindow>(window)] {
                if (!window)
                    return;
                // Once the frame that follows the change is drawn, as the palette has
                // settled by then.
                QObject::connect(
                    window, &QQuickWindow::frameSwapped, window,
                    [app] { app->systemBrightness()->setValue(platformBrightness()); },
                    Qt::SingleShotConnection);
                window->update();
            },
        .renderPause =
            [render] {
                if (render)
                    render->pause();
            },
        .renderActive =
            [render] {
                if (render)
                    render->active();
            },
        .windowVisible = [appWindow]() -> std::optional<bool> {
            if (!appWindow)
                return std::nullopt;
            return appWindow->isVisible();
        },
    };
}

} // namespace

void Application::watchAppState(QQuickWindow *window)
{
    Services &s = *m_services;
    s.stateManager = std::make_unique<AppStateManager>(
        AppStateManager::Services{*s.state, *s.app, *s.view, *s.refresh, *s.detection},
        appStateSeams(s.controller, s.platform.get(), s.app.get(), s.render, s.appWindow, window));
    followApplicationLifecycle();
    watchUserActivity(window);
}

void Application::followApplicationLifecycle()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                Services &services = *m_services;
                services.platform->setApplicationActive(state == Qt::ApplicationActive);
                if (!services.stateManager)
                    return;
                switch (state) {
                case Qt::ApplicationActive:
                    services.stateManager->handleLifecycle(AppLifecycle::resumed);
                    break;
                case Qt::ApplicationInactive:
                    services.stateManager->handleLifecycle(AppLifecycle::inactive);
                    break;
                case Qt::ApplicationHidden:
                    services.stateManager->handleLifecycle(AppLifecycle::hidden);
                    break;
                case Qt::ApplicationSuspended:
                    services.stateManager->handleLifecycle(AppLifecycle::paused);
                    break;
                }
            });
    connect(qGuiApp, &QGuiApplication::paletteChanged, this, [this] {
        if (m_services->stateManager)
            m_services->stateManager->handlePlatformBrightness();
    });
}

void Application::watchUserActivity(QQuickWindow *window)
{
    // What the user does over the window keeps frames coming.
    window->installEventFilter(new UserActivityFilter(
        [this] {
            if (m_services->stateManager)
                m_services->stateManager->handlePointerActivity();
        },
        this));
}

QCoro::Task<> Application::afterFirstFrame()
{
    // What an older version left in clear moves to the keychain, which the window never waits
    // for.
    startDetached(PanelStorage::instance().movePlainSecrets(), QStringLiteral("[Panel]"));
    QPointer<AppController> controller = m_services->controller;
    if (!controller)
        co_return;
    co_await controller->init();
    // A second pass once initialisation is over (the first one started inside it).
    if (controller)
        co_await controller->upkeep().autoUpdateProfiles();
}

void Application::armGroupRefresh()
{
    m_groupTimer.disconnect();
    connect(&m_groupTimer, &QTimer::timeout, this, [this] {
        // The refresh waits for a drawn frame, so it pauses while the window is hidden.
        if (!m_services->window)
            return;
        connect(
            m_services->window, &QQuickWindow::frameSwapped, this,
            [this] {
                if (AppController *controller = m_services->controller)
                    controller->updateGroupsDebounce();
                m_groupTimer.start(Timings::current().groupsRefresh);
            },
            Qt::SingleShotConnection);
        m_services->window->update();
    });
    m_groupTimer.start(Timings::current().groupsRefresh);
}

void Application::armProfileUpdate()
{
    // The periodic profile check re-arms itself after each run, so runs never overlap.
    m_profileTimer.disconnect();
    connect(&m_profileTimer, &QTimer::timeout, this, [this] {
        startDetached(
            [](QPointer<Application> self) -> QCoro::Task<> {
                if (AppController *controller = self ? self->m_services->controller : nullptr)
                    co_await controller->upkeep().autoUpdateProfiles();
                if (self && !self->m_disposed)
                    self->m_profileTimer.start(Timings::current().profileAutoUpdate);
            }(QPointer<Application>(this)),
            QStringLiteral("[Profiles]"));
    });
    m_profileTimer.start(Timings::current().profileAutoUpdate);
}

MaintenanceSeams Application::maintenanceSeams() const
{
    const Services &s = *m_services;
    MaintenanceSeams seams;
    seams.profiles.updateFromUrl = [profiles = s.profiles.get()](Profile profile) {
        return profiles->update(std::move(profile));
    };
    seams.profiles.updateFromPanel = [import = s.panelImport.get()](Profile profile) {
        return import->fetchPanelSubscriptionProfile(std::move(profile));
    };
    seams.update.check = []() -> QCoro::Task<UpdateCheck::Result> {
        const std::optional<AppConfig> &config = AppConfig::instance();
        const QString api =
            config && !config->apiBaseUrls.isEmpty() ? config->apiBaseUrls.front() : QString();
        co_return co_await AppRequests::instance().checkForUpdate(api);
    };
    seams.update.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    seams.clearing.clearPreferences = [preferences = s.preferences.get()] {
        return preferences->clearPreferences();
    };
    seams.clearing.clearPanelCredentials = []() -> QCoro::Task<> {
        co_await PanelStorage::instance().clearToken();
        co_await PanelStorage::instance().clearPassword();
    };
    seams.clearing.deleteProfileFiles = [folder = AppPath::instance().profilesPath()] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    };
    seams.downloadScript = &Application::downloadScript;
    return seams;
}

QCoro::Task<QByteArray> Application::downloadScript(QString url)
{
    auto downloading =
        AppRequests::instance().getFileResponseForUrl(std::move(url), {}, Script::kMaxFileBytes);
    const HttpResponse response = co_await std::move(downloading);
    co_return response.body;
}

void Application::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_groupTimer.stop();
    m_profileTimer.stop();
    QPointer<AppController> controller = m_services->controller;
    if (!controller || controller->isExiting())
        return;
    startDetached(
        [](QPointer<AppController> controller, ClashCore *core) -> QCoro::Task<> {
            co_await core->destroy();
            if (controller)
                co_await controller->savePreferences();
            if (controller)
                co_await controller->handleExit();
        }(controller, m_services->core.get()),
        QStringLiteral("[Exit]"));
}

void Application::requestExit(const QString &reason)
{
    CommonPrint::log(QStringLiteral("[Exit] ") + reason);
    m_quitRequested = true;
    if (AppController *controller = m_services->controller) {
        startDetached(controller->handleExit(), QStringLiteral("[Exit]"));
        return;
    }
    // Before the controller exists there is nothing of the system to put back: stop the
    // core and leave.
    startDetached(
        [](QPointer<Application> self) -> QCoro::Task<> {
            if (self && !self->m_services->runMarker.isEmpty())
                QFile::remove(self->m_services->runMarker);
            if (self && self->m_services->service) {
                ClashService &service = *self->m_services->service;
                co_await service.shutdown();
                co_await service.destroy();
                if (self)
                    self->m_services->socketFolder.reset();
            }
            QCoreApplication::exit(0);
        }(QPointer<Application>(this)),
        QStringLiteral("[Exit]"));
}

void Application::watchTerminationSignals()
{
    std::array<int, 2> fds{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds.data()) != 0)
        return;
    g_signalWriteFd = fds[0];
    m_signalNotifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this, fd = fds[1]] {
        char byte = 0;
        [[maybe_unused]] auto got = ::read(fd, &byte, 1);
        requestExit(QStringLiteral("termination signal"));
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
