#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppController;
class AppControllerBridge;
class AppNavigator;
class AppStateCells;
class ClashCore;
class ConfigCells;
class DashboardRefreshManager;
class DetectionState;
class PreferencesStore;
struct ManagerServices;
struct MaintenanceSeams;
class GlobalState;
class ViewState;
class QQmlApplicationEngine;
class QQuickWindow;
class QSocketNotifier;

// Owns the start-up sequence, the process's services and the root QML view. Start-up runs
// in a fixed order: asset configuration (before this object exists), the single-instance
// lock, remote configuration, the panel's address hook, the core link (which starts the
// core), the global state with the stored configuration, clean-up of plain profile copies,
// the web dashboard, the panel address, the process HTTP policy and the root view. After the
// root view's first frame the controller initialises.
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
        AppControllerBridge &controller;
        AppNavigator &navigator;
        DetectionState &detection;
        DashboardRefreshManager &refresh;
        // Null when the preferences store could not be opened.
        PreferencesStore *store;
    };
    // Builds the objects behind the root screens just before the root view loads; what it
    // returns is kept until the root view is gone.
    using RootSetup = std::function<std::shared_ptr<void>(const RootServices &)>;
    void setRootSetup(RootSetup setup) { m_rootSetup = std::move(setup); }
    // Builds the managers once the controller exists (before the first frame), over the
    // application's window, tray, system proxy and controller.
    using ManagerSetup = std::function<void(const ManagerServices &)>;
    void setManagerSetup(ManagerSetup setup) { m_managerSetup = std::move(setup); }

    // Takes the single-instance lock; false when another instance holds it (this one then
    // asked it to show its window, and must end with exit code 0 and start nothing).
    bool acquireInstanceLock();
    // Starts the rest of start-up on the event loop.
    void start();

    // The process's global state; lives as long as the application.
    GlobalState *globalState() const;
    AppNavigator *navigator() const;
    // The engine of the root view, for what must be set up before the view loads.
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    AppControllerBridge *controllerBridge() const;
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
    QCoro::Task<> startUp();
    QCoro::Task<> openConfiguration(int version);
    QCoro::Task<> choosePanelAddress();
    bool loadRootView();
    void onRootReady(QQuickWindow *window);
    // The app-state manager over the root window: lifecycle, pointer activity, the ticker.
    void watchAppState(QQuickWindow *window);
    QCoro::Task<> afterFirstFrame();
    void armGroupRefresh();
    void armProfileUpdate();
    // What the controller's profile upkeep, update check, clearing and scripts reach.
    MaintenanceSeams maintenanceSeams() const;
    void dispose();
    void watchTerminationSignals();
    void requestExit(const QString &reason);
    QCoro::Task<> putBackWhatAnEarlierRunLeft(bool endedUncleanly);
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
};
