#pragma once

#include "enum/enums.h"
#include "models/view_size.h"

#include <QString>

#include <QCoro/QCoroTask>

// The controller's operations as the managers call them. The managers turn platform events
// and state changes into these calls and never touch the core or the system themselves; the
// application implements it over its controller, tests with a recording fake.
class AppOperations {
public:
    virtual ~AppOperations() = default;

    // ---- proxying
    // Start (true) or stop (false) proxying.
    virtual QCoro::Task<> updateStatus(bool start) = 0;
    // Start when stopped, stop when running.
    virtual void updateStart() = 0;

    // ---- window
    // Unless back is blocked: save the configuration and hide the window.
    virtual QCoro::Task<> handleBackOrExit() = 0;
    // Undo what the application did to the system, stop the core and end the process.
    virtual QCoro::Task<> handleExit() = 0;
    // Hide the window when it is visible, show it otherwise.
    virtual void updateVisible() = 0;
    // Frames on, the window shown and focused, back in the Dock.
    virtual void showWindow() = 0;
    virtual void savePreferencesDebounce() = 0;
    // The one-second loop with the run-time and traffic tasks, in that order.
    virtual void startUpdateTasks() = 0;
    virtual void stopUpdateTasks() = 0;
    virtual void updateViewSize(ViewSize size) = 0;
    virtual void toPage(PageLabel page) = 0;

    // ---- tray menu and hot keys
    virtual void changeMode(Mode mode) = 0;
    // Cycles rule, global, direct.
    virtual void updateMode() = 0;
    virtual void updateSystemProxy() = 0;
    virtual void updateTun() = 0;
    virtual void updateAutoLaunch() = 0;
    // Makes `proxy` the selection of `group` and tells the core.
    virtual void selectProxy(const QString &group, const QString &proxy) = 0;
    // Puts the shell line that points command-line tools at the local proxy on the clipboard.
    virtual void copyEnvVar() = 0;
    // Switches the keep-awake lock over.
    virtual QCoro::Task<> toggleWakelock() = 0;
    // Rebuilds the tray from the current tray state.
    virtual QCoro::Task<> updateTray() = 0;

    // ---- connectivity
    // The core closes every connection it holds.
    virtual void closeConnections() = 0;
    virtual QCoro::Task<> updateLocalIp() = 0;
    virtual void addCheckIpNumDebounce() = 0;
};
