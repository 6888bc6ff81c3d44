#pragma once

#include <QCoro/QCoroTask>

class QString;

// The controller's operations that a screen asks for. The application's run on its controller
// (ControllerCommands, src/app/); the gallery and the screen tests give ones that record.
class AppCommands {
public:
    AppCommands() = default;
    virtual ~AppCommands() = default;
    AppCommands(const AppCommands &) = delete;
    AppCommands &operator=(const AppCommands &) = delete;

    // A full apply of the current profile; silent runs it without the loading indicator. A
    // failure is shown by the controller (or, when silent, logged).
    virtual QCoro::Task<> applyProfile(bool silence) = 0;
    // A full apply of the current profile 600 ms after the last such request.
    virtual void applyProfileDebounce() = 0;
    // The live update of the running core at once.
    virtual QCoro::Task<> updateClashConfig() = 0;
    // Restarts the core with the loading indicator; true when it went through.
    virtual QCoro::Task<bool> restartCore() = 0;
    // The manual update check, with the loading indicator and its outcome shown.
    virtual void checkForUpdate() = 0;
    // Deletes every stored setting, the panel login and the profiles; nobody waits for it.
    virtual void clearData() = 0;
    // Ends the process the way an unexpected error would, with the reason in the log (the
    // developer page's crash test).
    virtual void crash(const QString &reason) = 0;
};
