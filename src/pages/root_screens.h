#pragma once

#include <memory>

class AppStateCells;
class AuthGateState;
class ConfigCells;
class GlobalState;
class HomeModel;
class HotKeyPlatform;
class ManagerNest;
class NetworkConnectivity;
class WindowExtManager;
struct ManagerServices;
class PanelAuth;
class ViewState;

// The process-wide objects behind the root screens: the panel session, the login gate's
// state and the navigation shell's model, made the QML singletons for as long as this
// lives. Create it before the root QML loads and end it after the engine.
class RootScreens {
public:
    RootScreens(GlobalState &state, AppStateCells &app, ConfigCells &config, ViewState &view);
    ~RootScreens();
    RootScreens(const RootScreens &) = delete;
    RootScreens &operator=(const RootScreens &) = delete;

    PanelAuth &panelAuth() const { return *m_panelAuth; }
    AuthGateState &authGate() const { return *m_authGate; }
    HomeModel &home() const { return *m_home; }

    // The managers around the application, over the system's connectivity, hot keys and quit
    // requests where the platform offers them. Once, after the controller exists.
    void startManagers(const ManagerServices &services);

private:
    std::unique_ptr<PanelAuth> m_panelAuth;
    std::unique_ptr<AuthGateState> m_authGate;
    std::unique_ptr<HomeModel> m_home;
    std::unique_ptr<WindowExtManager> m_windowExt;
    std::unique_ptr<NetworkConnectivity> m_connectivity;
    std::unique_ptr<HotKeyPlatform> m_hotKeys;
    std::unique_ptr<ManagerNest> m_managers;
};
