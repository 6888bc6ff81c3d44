#pragma once

#include "controller/controller_platform.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppSecureStore;
class AppWindow;
class AutoLaunch;
class ClashCore;
class CommandRunner;
class CoreAuthorisation;
class KeepAwake;
class LaunchAtStartup;
class MacDns;
class ProxyPlatform;
class SerialProxyPlatform;
class SystemProxy;
class SystemTray;

// The controller's platform in the running application: the main window, the tray, launch
// at login, the macOS tools (stand-ins elsewhere) and the core link.
class DesktopPlatform : public ControllerPlatform {
public:
    struct Settings {
        QString homeDir;
        QString appName;
        QString preferencesFile;
        QString socketPath; // "<private folder>/core.sock"
        // Present while a run is under way; a clean exit removes it.
        QString runMarker;
    };
    // Rebuilds the tray's menu; set by whoever knows the tray's state.
    using TrayUpdate = std::function<void()>;

    // `secrets` is the credential store whose pending work an exit settles (null: none).
    DesktopPlatform(Settings settings, ClashCore &core, std::shared_ptr<AppSecureStore> secrets);
    ~DesktopPlatform() override;

    void setWindow(AppWindow *window);
    void setTray(SystemTray *tray);
    void setTrayUpdate(TrayUpdate update) { m_trayUpdate = std::move(update); }
    void setApplicationActive(bool active) { m_active = active; }
    // The system proxy as the proxy manager and the exit path share it: one run at a time.
    ProxyPlatform *systemProxy() const;

    QCoro::Task<bool> isWakelockEnabled() override;
    QCoro::Task<> setWakelockEnabled(bool enabled) override;
    void updateTray() override;
    // The launcher's icon (installed with launch at login) in its light or regular variant.
    void setLightLauncherIcon(bool light);
    bool hasAutoLaunch() const override;
    void updateAutoLaunch(bool enabled) override;
    std::optional<bool> isWindowVisible() const override;
    void showWindow() override;
    void hideWindow() override;
    bool isApplicationActive() const override { return m_active; }
    QCoro::Task<> restoreDns() override;
    // Adds the fixed resolver to the primary service's DNS list (restore false) or takes it
    // out again (restore true).
    QCoro::Task<> updateDns(bool restore);
    QCoro::Task<> stopSystemProxy() override;
    QCoro::Task<> destroyCoreLink() override;
    void exitProcess() override;
    QCoro::Task<> settleSecrets() override;
    void deletePreferencesFile() override;
    QCoro::Task<AuthorizeCode> authorizeCore() override;
    QCoro::Task<> restartCoreProcess() override;
    bool coreProcessEnded() const override;
    void setClipboardText(const QString &text) override;
    Brightness platformBrightness() const override;
    void afterNextFrame(std::function<void()> callback) override;

private:
    Settings m_settings;
    ClashCore &m_core;
    std::shared_ptr<AppSecureStore> m_secrets;
    std::unique_ptr<CommandRunner> m_runner;
    std::unique_ptr<MacDns> m_macDns;
    std::unique_ptr<SystemProxy> m_systemProxy;
    std::unique_ptr<SerialProxyPlatform> m_serialProxy;
    std::unique_ptr<LaunchAtStartup> m_launchAtStartup;
    std::unique_ptr<AutoLaunch> m_autoLaunch;
    std::unique_ptr<CoreAuthorisation> m_authorisation;
    std::unique_ptr<KeepAwake> m_keepAwake;
    QPointer<AppWindow> m_window;
    QPointer<SystemTray> m_tray;
    TrayUpdate m_trayUpdate;
    bool m_active = true;
    bool m_exited = false;
};
