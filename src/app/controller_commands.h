#pragma once

#include "app/controller_calls.h"
#include "screen_context/app_commands.h"

// The screens' operations on the application's controller. The controller is made after the
// first frame: until it exists an operation does nothing (a restart does not go through).
class ControllerCommands final : public AppCommands {
public:
    explicit ControllerCommands(controller_calls::ControllerAccess controller);

    QCoro::Task<> applyProfile(bool silence) override;
    void applyProfileDebounce() override;
    QCoro::Task<> updateClashConfig() override;
    QCoro::Task<bool> restartCore() override;
    void checkForUpdate() override;
    void clearData() override;
    void crash(const QString &reason) override;

private:
    controller_calls::ControllerAccess m_controller;
};
