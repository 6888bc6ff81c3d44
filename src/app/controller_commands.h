#pragma once

#include "controller/log_exporter.h"
#include "screen_context/app_commands.h"

#include <functional>

class AppController;
class PanelSubscriptionImport;

// The screens' operations on the application's controller. The controller is made after the
// first frame: until it exists an operation does nothing (a restart does not go through).
class ControllerCommands final : public AppCommands {
public:
    // Gives the controller once it exists, else null.
    using ControllerAccess = std::function<AppController *()>;

    // `logs` is the list an export writes; it and `panelImport`, which imports the panel's
    // subscription (none: the import fails), must outlive the commands.
    ControllerCommands(ControllerAccess controller, ValueCell<FixedList<Log>> &logs,
                       PanelSubscriptionImport *panelImport = nullptr);

    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) override;
    QCoro::Task<> applyProfile(bool silence) override;
    void applyProfileDebounce() override;
    void updateStatus(bool start) override;
    void changeMode(Mode mode) override;
    void toggleWakelock() override;
    QCoro::Task<> updateClashConfig() override;
    void updateClashConfigDebounce() override;
    QCoro::Task<bool> exportLogs(QString path) override;
    QCoro::Task<bool> restartCore() override;
    void checkForUpdate() override;
    void refreshProvider(const QString &name) override;
    void refreshAllProviders() override;
    void sideLoadProvider(const QString &name, const QString &filePath) override;
    void changeProxy(const QString &group, const QString &proxy) override;
    QCoro::Task<> delayTest(std::vector<QString> names, std::optional<QString> url) override;
    void proxyDelayTest(const QString &name, const std::optional<QString> &url) override;
    QCoro::Task<SubscriptionImport>
    importSubscription(std::shared_ptr<CancelToken> cancel = {}) override;
    void clearData() override;
    void crash(const QString &reason) override;

private:
    ControllerAccess m_controller;
    LogExporter m_exporter;
    PanelSubscriptionImport *m_panelImport;
};
