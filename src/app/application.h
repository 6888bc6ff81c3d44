#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppController;
class AppNavigator;
class AppSecureStore;
class AppStateCells;
class ClashCore;
class ConfigCells;
class DashboardRefreshManager;
class DetectionState;
class PreferencesStore;
struct ManagerSeams;
struct ManagerServices;
struct MaintenanceSeams;
class GlobalState;
class PanelSubscriptionImport;
class ViewState;
class QQmlApplicationEngine;
class QQuickWindow;
class QSocketNotifier;

// Owns the start-up sequence, the process's services and the root QML view. Start-up runs
// in a fixed order: asset configuration and the single-instance lock (before start()), then
// the run's marker, the remote configuration with the panel's address hook, the core link
// (which starts the core), the stored configuration, clean-up of plain profile copies, the
// web dashboard, the profile services, the desktop platform (which puts back what an earlier
// run left), the panel import, the panel address, the process HTTP policy and the root view.
// After the root view's first frame the controller initialises.
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // The first step of start-up: loads the shipped asset configuration (AppConfig). False,
    // logged, when the asset cannot be read.
    static bool loadAppConfig();
    // The name of the loaded asset configuration, or "App" while none is loaded.
    static QString appName();
    // The body at a user script's URL, at most a script's size; fails with the download's
    // error.
    static QCoro::Task<QByteArray> downloadScript(QString url);

    // What the root screens are built over, once the stored configuration is in place.
    struct RootServices {
        GlobalState &state;
        AppStateCells &app;
        ConfigCells &config;
        ViewState &view;
        // Imports the panel's subscription for a login.
        PanelSubscriptionImport &panelImport;
        AppNavigator &navigator;
        DetectionState &detection;
        DashboardRefreshManager &refresh;
        // Null when the preferences store could not be opened.
        PreferencesStore *store;
        // The process's credential store.
        AppSecureStore &secrets;
    };
    // Builds the objects behind the root screens just before the root view loads; what it
    // returns is kept until the root view is gone.
    using RootSetup = std::function<std::shared_ptr<void>(const RootServices &)>;
    void setRootSetup(RootSetup setup) { m_rootSetup = std::move(setup); }
    // Builds the managers once the controller exists (before the first frame), over the
    // application's window, tray, system proxy and controller.
    using ManagerSetup = std::function<void(const ManagerServices &, const ManagerSeams &)>;
    void setManagerSetup(ManagerSetup setup) { m_managerSetup = std::move(setup); }

    // What a launch does after the single-instance lock: goes on, or ends starting nothing
    // (with `exitCode`). It ends with 0 when another instance runs (it was asked to show its
    // window); with another code when this one cannot start, and `problem` then says why in
    // the user's language (what cannot be written and where).
    struct Launch {
        bool proceed = false;
        int exitCode = 0;
        QString problem;
        explicit operator bool() const { return proceed; }
    };
    // Takes the single-instance lock. A launch that finds the previous instance quitting waits
    // for it (no longer than a quit takes) and then starts.
    Launch acquireInstanceLock();
    // Starts the rest of start-up on the event loop.
    void start();

    // The process's global state; lives as long as the application.
    GlobalState *globalState() const;
    AppNavigator *navigator() const;
    // The engine of the root view, for what must be set up before the view loads.
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    AppController *controller() const;
    // The typed core link; null until start-up made it.
    ClashCore *core() const;

signals:
    // Start-up could not go on (the core link or the root view failed); the process should
    // end with this code.
    void startFailed(int exitCode);
    // The root view drew its first frame, or a silent launch keeps it hidden: what the first
    // frame does not show can be made now.
    void rootViewShown();

private:
    struct Services;

    // The instance that holds the lock shows its window when a later launch asks.
    void listenForLaterLaunches(const QString &socketPath);
    // Why a launch cannot start: the lock file could not be taken (`lockFailed`, with the
    // errno), or another instance holds it and does not let go.
    static QString launchProblem(bool lockFailed, int error, const QString &lockFile);

    // Start-up runs these phases in this order (see startUp).
    QCoro::Task<> startUp();
    // Writes this run's marker (naming its socket folder) and takes away what a killed run
    // left; true when the last run did not end cleanly.
    bool markThisRun();
    // The remote configuration, and the panel client's hook that loads it again.
    QCoro::Task<> loadRemoteConfiguration();
    // Starts the core and its link; false (startFailed emitted) when the link cannot start.
    QCoro::Task<bool> startCoreLink();
    // The global state, cells and savers over the stored configuration; the language and the
    // stored settings' repairs follow.
    QCoro::Task<> openConfiguration(int version);
    // The profile store, after taking away the plain profile copies an earlier run left.
    void cleanUpProfileCopies();
    // The private folder for plain copies (made when missing).
    static QString scratchPath();
    // The session's private runtime folder, or nothing where there is none.
    static QString sessionFolder();
    void startWebDashboardUnpacking();
    // Profile operations, the core configuration's builder and the profile applier.
    void buildProfileServices();
    // The desktop's half of the platform (system proxy, DNS, launcher, window and tray).
    void buildDesktopPlatform();
    // Puts back the DNS list and, after an unclean end, the system proxy an earlier run left.
    QCoro::Task<> putBackWhatAnEarlierRunLeft(bool endedUncleanly);
    // The panel subscription's import, which a login runs.
    void buildPanelImport();
    QCoro::Task<> choosePanelAddress();
    // The process's HTTP requests go through the mixed port while proxying.
    void installProxyPolicy();
    bool loadRootView();

    // The wiring once the root view is up, in these steps (see onRootReady).
    void onRootReady(QQuickWindow *window);
    // The controller, with what its maintenance and the profile applier reach through it.
    void buildController();
    // The core's manager, the controller's operations and the managers over the window.
    void buildManagers(QQuickWindow *window);
    // The application's log lines go to the controller's log as well.
    void sendLogLinesToController();
    // The app-state manager over the root window: lifecycle, pointer activity, the ticker.
    void watchAppState(QQuickWindow *window);
    void followApplicationLifecycle();
    void watchUserActivity(QQuickWindow *window);
    // Initialisation starts once the first frame is drawn (at once for a silent launch).
    void initialiseAfterFirstFrame(QQuickWindow *window);
    QCoro::Task<> afterFirstFrame();
    void armGroupRefresh();
    void armProfileUpdate();
    // What the controller's profile upkeep, update check, clearing and scripts reach.
    MaintenanceSeams maintenanceSeams() const;
    void dispose();
    void watchTerminationSignals();
    void requestExit(const QString &reason);
    void onCoreEnded();

    std::unique_ptr<Services> m_services;
    RootSetup m_rootSetup;
    ManagerSetup m_managerSetup;
    std::shared_ptr<void> m_root;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QSocketNotifier *m_signalNotifier = nullptr;
    QTimer m_groupTimer;
    QTimer m_profileTimer;
    bool m_disposed = false;
    bool m_quitRequested = false;
};
