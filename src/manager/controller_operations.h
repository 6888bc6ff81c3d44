/*
 * Declares the bridge through which code holding an AppOperations reference acts on the running
 * application. Operations that may have to wait are returned as coroutine tasks for the caller to
 * await or detach; the others are plain calls that return nothing. The class owns none of the four
 * objects it is given and keeps them only as a pointer or references.
 */
#pragma once

#include "manager/app_operations.h"

#include <QPointer>

class AppController;
class ClashCore;
class ControllerPlatform;
class GlobalState;

// The managers' operations carried out by the application's controller, its platform and the
// core link. All three must outlive this object.
class ControllerOperations final : public AppOperations {
public:
    ControllerOperations(AppController &controller, ControllerPlatform &platform, ClashCore &core,
                         GlobalState &state);

    QCoro::Task<> updateStatus(bool start) override;
    void updateStart() override;
    QCoro::Task<> handleBackOrExit() override;
    QCoro::Task<> handleExit() override;
    void updateVisible() override;
    void showWindow() override;
    void savePreferencesDebounce() override;
    void startUpdateTasks() override;
    void stopUpdateTasks() override;
    void updateViewSize(ViewSize size) override;
    void toPage(PageLabel page) override;
    void changeMode(Mode mode) override;
    void updateMode() override;
    void updateSystemProxy() override;
    void updateTun() override;
    void updateAutoLaunch() override;
    void selectProxy(const QString &group, const QString &proxy) override;
    void copyEnvVar() override;
    QCoro::Task<> toggleWakelock() override;
    QCoro::Task<> updateTray() override;
    void closeConnections() override;
    QCoro::Task<> updateLocalIp() override;
    void addCheckIpNumDebounce() override;

private:
    // A QPointer turns null when the controller is destroyed; the references below give no such
    // sign and would dangle.
    QPointer<AppController> m_controller;
    ControllerPlatform &m_platform;
    ClashCore &m_core;
    GlobalState &m_state;
};
