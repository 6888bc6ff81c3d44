#pragma once

#include "models/app_setting_props.h"
#include "window_ext/window_ext_listener.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

class AppOperations;
class ConfigCells;
class Debouncer;
class GlobalState;
class Render;
class WindowExtManager;

// Turns the main window's events into effects: its size and place are saved, frames pause
// and resume as it loses or gains focus or is minimised or restored (the change takes effect
// after a short delay, so a blur quickly followed by a focus changes nothing), minimising
// also stops the one-second loop and restoring starts it again while proxying runs, the close
// button hides (unless back is blocked), and the system's quit request ends the application.
// It also applies the launch-at-login setting whenever it changes.
class WindowManager : public QObject, public WindowExtListener {
    Q_OBJECT
public:
    struct Services {
        GlobalState &state;
        ConfigCells &config;
        AppOperations &operations;
        Debouncer &debouncer;
        // Null: frames are not paused.
        Render *render = nullptr;
        // Null: no quit requests arrive through the window-extension channel.
        WindowExtManager *windowExt = nullptr;
    };
    struct Seams {
        // Registers or removes the login item when it differs from the system's state (the
        // desktop platform's); none: the setting is only stored.
        std::function<void(bool enabled)> updateAutoLaunch;
    };

    WindowManager(Services services, Seams seams, QObject *parent = nullptr);
    ~WindowManager() override;

    // Follows this window's moves, size, focus and minimised state. The close button reaches
    // onWindowClose through whoever intercepts it (the application's window).
    void attach(QWindow *window);

    // The window's events.
    void onWindowMoved();
    void onWindowResized();
    void onWindowFocus();
    void onWindowBlur();
    void onWindowMinimize();
    void onWindowRestore();
    void onWindowClose();
    void onShouldTerminate() override;

    // Whether frames are wanted once the pending toggle fires, and whether one is pending.
    bool wantsRendering() const { return m_wantRender; }
    bool isRenderTogglePending() const { return m_renderToggle.isActive(); }

private:
    void scheduleRenderToggle(bool on);
    void onAppSetting(const AppSettingProps &props);

    Services m_services;
    Seams m_seams;
    QPointer<QWindow> m_window;
    QTimer m_renderToggle;
    bool m_wantRender = true;
    bool m_minimized = false;
    AppSettingProps m_previousSetting;
};
