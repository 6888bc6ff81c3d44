#pragma once

#include "enum/enums.h"

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppStateCells;
class DashboardRefreshManager;
class DetectionState;
class GlobalState;
class ViewState;

// The application's lifecycle as the platform reports it.
enum class AppLifecycle { resumed, inactive, hidden, paused, detached };

// Turns state changes into effects while the interface runs: pauses and resumes rendering
// and the update loop with the application's lifecycle, keeps the dashboard's refresh ticker
// running only while the dashboard can be seen (started once it has been in view for
// Timings::dashboardStart), asks for public-IP checks, follows TUN with the extra system DNS
// resolver and hands the effective brightness to the window. Saving the configuration on
// every change is the ConfigSaver's.
class AppStateManager : public QObject {
    Q_OBJECT
public:
    struct Services {
        GlobalState &state;
        AppStateCells &app;
        ViewState &view;
        DashboardRefreshManager &refresh;
        DetectionState &detection;
    };
    // What the manager asks of the rest of the application; an empty entry is a service
    // this platform or build does not have.
    struct Seams {
        std::function<void()> savePreferences;
        // Adds the fixed resolver (false) or writes back the saved DNS list (true). Runs one
        // at a time: a change during a run is carried out after it, the latest one only.
        std::function<QCoro::Task<>(bool restore)> updateDns;
        std::function<void(Brightness)> updateWindowBrightness;
        // The platform's light or dark setting changed.
        std::function<void()> updateBrightness;
        std::function<void()> renderPause;
        std::function<void()> renderActive;
        // Nothing when the window cannot tell.
        std::function<std::optional<bool>()> windowVisible;
    };

    // The services must outlive the manager.
    AppStateManager(Services services, Seams seams, QObject *parent = nullptr);
    ~AppStateManager() override;

    // The root view drew its first frame.
    void firstFrameDrawn();
    void handleLifecycle(AppLifecycle state);
    void handlePlatformBrightness();
    // A pointer press or hover over the window: frames resume for a while.
    void handlePointerActivity();

    // The dashboard is the page, the application is in the foreground (or has not said) and
    // the window is not hidden. The refresh ticker asks this on every tick.
    bool dashboardVisible() const;
    bool isDashboardRefreshActive() const { return m_refreshActive; }
    bool isDashboardRefreshPending() const { return m_refreshTimer.isActive(); }
    std::optional<AppLifecycle> lifecycle() const { return m_lifecycle; }

private:
    void updateDashboardRefreshState();
    void startDashboardRefresh();
    void requestDns(bool restore);
    QCoro::Task<> runDns();

    Services m_services;
    Seams m_seams;
    std::optional<AppLifecycle> m_lifecycle;
    QTimer m_refreshTimer;
    bool m_refreshActive = false;
    std::optional<Brightness> m_brightness;
    std::optional<bool> m_dnsWanted;
    bool m_dnsRunning = false;
};
