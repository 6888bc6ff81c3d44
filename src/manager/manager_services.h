#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class AppOperations;
class AppStateCells;
class AppWindow;
class ConfigCells;
class Connectivity;
class Debouncer;
class GlobalState;
class HotKeyPlatform;
class ProxyPlatform;
class QWindow;
class Render;
class SystemTray;
class ViewState;
class WindowExtManager;

// What the managers work through. The references must outlive the managers; a null pointer
// means the platform lacks that service here, and the manager that needs it stays idle.
struct ManagerServices {
    GlobalState &state;
    AppStateCells &app;
    ConfigCells &config;
    ViewState &view;
    AppOperations &operations;
    Debouncer &debouncer;

    QWindow *window = nullptr;
    Render *render = nullptr;
    // The close button reaches the window manager through it.
    AppWindow *appWindow = nullptr;
    SystemTray *tray = nullptr;
    WindowExtManager *windowExt = nullptr;
    ProxyPlatform *systemProxy = nullptr;
    HotKeyPlatform *hotKeys = nullptr;
    Connectivity *connectivity = nullptr;
};

// What the managers ask of the desktop platform and the system, which they cannot name.
struct ManagerSeams {
    // Registers or removes the login item when it differs from the system's state.
    std::function<void(bool enabled)> updateAutoLaunch;
    // The machine's address on its preferred interface, "" when it has none.
    std::function<QCoro::Task<QString>()> localIp;
    // The platform's text scale factor; none: 1.
    std::function<double()> platformTextScale;
};
