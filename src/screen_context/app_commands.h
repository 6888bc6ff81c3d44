#pragma once

#include "enum/enums.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CancelToken;

// How an import of the panel's subscription ended: imported, cancelled by the user, or failed
// for the reason given (the panel's or the download's own words).
struct SubscriptionImport {
    bool imported = false;
    bool cancelled = false;
    QString failure;
};

// The controller's operations that a screen asks for. The application's run on its controller
// (ControllerCommands, src/app/); the gallery and the screen tests give ones that record.
class AppCommands {
public:
    AppCommands() = default;
    virtual ~AppCommands() = default;
    AppCommands(const AppCommands &) = delete;
    AppCommands &operator=(const AppCommands &) = delete;

    // Runs a user operation without the loading indicator, its failure logged and shown in the
    // "Tip" dialog; true when it succeeded. While the application is starting nothing runs
    // and the answer is false.
    virtual QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) = 0;
    // A full apply of the current profile; silent runs it without the loading indicator. A
    // failure is shown by the controller (or, when silent, logged).
    virtual QCoro::Task<> applyProfile(bool silence) = 0;
    // A full apply of the current profile 600 ms after the last such request.
    virtual void applyProfileDebounce() = 0;
    // Starts (true) or stops (false) proxying; nobody waits for it.
    virtual void updateStatus(bool start) = 0;
    virtual void changeMode(Mode mode) = 0;
    // Switches the keep-awake lock over from what the platform holds; nobody waits for it.
    virtual void toggleWakelock() = 0;
    // The live update of the running core at once.
    virtual QCoro::Task<> updateClashConfig() = 0;
    // The live update of the running core after the debounce.
    virtual void updateClashConfigDebounce() = 0;
    // Writes the whole log list at `path` with the loading indicator, a failure shown; true
    // when a file was written (an empty path, a cancelled dialog, writes nothing).
    virtual QCoro::Task<bool> exportLogs(QString path) = 0;
    // Restarts the core with the loading indicator; true when it went through.
    virtual QCoro::Task<bool> restartCore() = 0;
    // The manual update check, with the loading indicator and its outcome shown.
    virtual void checkForUpdate() = 0;
    // The providers sheet's operations, their failures shown by the controller; nobody waits
    // for them. `filePath` is the file the user picked to load the provider from.
    virtual void refreshProvider(const QString &name) = 0;
    virtual void refreshAllProviders() = 0;
    virtual void sideLoadProvider(const QString &name, const QString &filePath) = 0;
    // Sends a group's choice to the core after the debounce (the current profile keeps it
    // through ProfileSelection).
    virtual void changeProxy(const QString &group, const QString &proxy) = 0;
    // Tests the named proxies in batches of the concurrency limit; fails when a request
    // failed.
    virtual QCoro::Task<> delayTest(std::vector<QString> names, std::optional<QString> url) = 0;
    // Tests one proxy; nobody waits for it.
    virtual void proxyDelayTest(const QString &name, const std::optional<QString> &url) = 0;
    // Downloads the panel's subscription into its profile and applies it. Cancelling `cancel`
    // (may be null) stops the download and leaves the profile as it was.
    virtual QCoro::Task<SubscriptionImport>
    importSubscription(std::shared_ptr<CancelToken> cancel = {}) = 0;
    // Deletes every stored setting, the panel login and the profiles; nobody waits for it.
    virtual void clearData() = 0;
    // Ends the process the way an unexpected error would, with the reason in the log (the
    // developer page's crash test).
    virtual void crash(const QString &reason) = 0;
};
