#pragma once

#include "app/controller_calls.h"
#include "controller/log_exporter.h"
#include "screen_context/app_commands.h"

// The screens' operations on the application's controller. The controller is made after the
// first frame: until it exists an operation does nothing (a restart does not go through).
class ControllerCommands final : public AppCommands {
public:
    // `logs` is the list an export writes; it must outlive the commands.
    ControllerCommands(controller_calls::ControllerAccess controller,
                       ValueCell<FixedList<Log>> &logs);

    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) override;
    QCoro::Task<> applyProfile(bool silence) override;
    void applyProfileDebounce() override;
    QCoro::Task<> updateClashConfig() override;
    void updateClashConfigDebounce() override;
    QCoro::Task<bool> exportLogs(QString path) override;
    QCoro::Task<bool> restartCore() override;
    void checkForUpdate() override;
    void refreshProvider(const QString &name) override;
    void refreshAllProviders() override;
    void sideLoadProvider(const QString &name, const QString &filePath) override;
    void clearData() override;
    void crash(const QString &reason) override;

private:
    controller_calls::ControllerAccess m_controller;
    LogExporter m_exporter;
};
