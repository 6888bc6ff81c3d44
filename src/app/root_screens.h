#pragma once

#include <memory>

class AppNavigator;
class AppStateCells;
class Application;
class AuthGateState;
class ConfigCells;
class HeapUpkeep;
class HomeModel;
class HotKeyPlatform;
class ManagerNest;
class NetworkConnectivity;
class PageRequests;
class PlatformPlugins;
class WindowChrome;
class WindowExtManager;
struct ManagerSeams;
struct ManagerServices;
class PanelAuth;
class ViewState;

// The process-wide objects behind the root screens: the panel session, the login gate's
// state, the navigation shell's model and the answers to requests for pages by name, made
// the QML singletons for as long as this lives. Create it before the root QML loads and end
// it after the engine.
class RootScreens {
public:
    RootScreens(AppStateCells &app, ConfigCells &config, ViewState &view, AppNavigator &navigator);
    ~RootScreens();
    RootScreens(const RootScreens &) = delete;
    RootScreens &operator=(const RootScreens &) = delete;

    // Has the application build the root screens over its own cells when its root view
    // loads: the panel's login imports its subscription and a forced logout stops proxying
    // through the controller.
    static void install(Application &application);

    PanelAuth &panelAuth() const { return *m_panelAuth; }
    AuthGateState &authGate() const { return *m_authGate; }
    HomeModel &home() const { return *m_home; }
    WindowChrome &chrome() const { return *m_chrome; }
    // The platform channels ("app" with the desktop's native half; no "vpn" here).
    PlatformPlugins &plugins() const { return *m_plugins; }
    // The managers around the application, over the system's connectivity, hot keys and quit
    // requests where the platform offers them. Once, after the controller exists.
    void startManagers(const ManagerServices &services, const ManagerSeams &seams);
    // What the first frame does without: the window's icon, the system's network information
    // and the login gate's screens. Once, after the root view's first frame.
    void finishStart();

private:
    ConfigCells &m_config;
    std::unique_ptr<PanelAuth> m_panelAuth;
    std::unique_ptr<AuthGateState> m_authGate;
    std::unique_ptr<HomeModel> m_home;
    std::unique_ptr<PageRequests> m_pages;
    std::unique_ptr<WindowChrome> m_chrome;
    std::unique_ptr<PlatformPlugins> m_plugins;
    std::unique_ptr<WindowExtManager> m_windowExt;
    std::unique_ptr<NetworkConnectivity> m_connectivity;
    std::unique_ptr<HotKeyPlatform> m_hotKeys;
    std::unique_ptr<ManagerNest> m_managers;
    std::unique_ptr<HeapUpkeep> m_heap;
};
