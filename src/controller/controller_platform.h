#pragma once

#include "enum/enums.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// What the controller asks of the operating system and of the process around it. The
// application gives the real window, tray, tools and core link; tests give a recording fake.
class ControllerPlatform {
public:
    virtual ~ControllerPlatform() = default;

    // Whether the screen is being kept awake now.
    virtual QCoro::Task<bool> isWakelockEnabled() = 0;
    // Keeps the screen awake, or lets it sleep again; fails where the desktop offers no way.
    virtual QCoro::Task<> setWakelockEnabled(bool enabled);
    // Rebuilds the tray icon's menu from the current state.
    virtual void updateTray() = 0;
    // Whether launch at login exists here, and bringing it in line with the setting.
    virtual bool hasAutoLaunch() const = 0;
    virtual void updateAutoLaunch(bool enabled) = 0;

    // The window: nothing when its visibility cannot be told.
    virtual std::optional<bool> isWindowVisible() const = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // Whether the application is in the foreground (or has not said otherwise yet).
    virtual bool isApplicationActive() const = 0;

    // Puts back the system DNS list saved when the fixed resolver was added.
    virtual QCoro::Task<> restoreDns() = 0;
    // Removes the system proxy from every network service.
    virtual QCoro::Task<> stopSystemProxy() = 0;
    // Closes the core link's server socket and deletes the socket file with its folder.
    virtual QCoro::Task<> destroyCoreLink() = 0;
    // Takes the tray icon down and ends the process with exit code 0.
    virtual void exitProcess() = 0;
    // Waits a short, bounded time for the credential store's pending work.
    virtual QCoro::Task<> settleSecrets() { co_return; }
    // Deletes the preferences store's file (after the user agreed to clear a corrupt one).
    virtual void deletePreferencesFile() = 0;

    // Gives the core executable the rights TUN needs, through the administrator prompt when
    // it does not have them yet.
    virtual QCoro::Task<AuthorizeCode> authorizeCore() { co_return AuthorizeCode::none; }
    // Ends the core process and starts it again; the new one connects back to the socket.
    virtual QCoro::Task<> restartCoreProcess() { co_return; }
    // The core process ended by itself (killed, crashed) and was not started again.
    virtual bool coreProcessEnded() const { return false; }

    // Puts a text on the system clipboard.
    virtual void setClipboardText(const QString &text);
    // Whether the desktop is in its light or dark appearance.
    virtual Brightness platformBrightness() const;
    // Runs `callback` once the next frame is drawn (soon, where nothing is drawn).
    virtual void afterNextFrame(std::function<void()> callback);
    // The address shown as this machine's intranet address; "" when it has none.
    virtual QString localIpAddress() const;
};
