/*
 * Carries out the managers' operations by handing each to the object that does the work. Most go
 * to the controller or to one of its parts (modes, tray, wakelock, system) and do nothing once
 * m_controller is null. Showing the window, rebuilding the tray, closing connections and stopping
 * the update loop bypass the controller and go straight to the platform, the core or the state.
 * Those three are used without a test, so they must exist whenever an operation runs.
 */
#include "manager/controller_operations.h"

#include "clash/clash_core.h"
#include "controller/app_controller.h"
#include "controller/controller_platform.h"
#include "controller/mode_operations.h"
#include "controller/system_refresh.h"
#include "controller/tray_operations.h"
#include "controller/wakelock_keeper.h"
#include "state/state.h"

ControllerOperations::ControllerOperations(AppController &controller, ControllerPlatform &platform,
                                           ClashCore &core, GlobalState &state)
    : m_controller(&controller)
    , m_platform(platform)
    , m_core(core)
    , m_state(state)
{
}

QCoro::Task<> ControllerOperations::updateStatus(bool start)
{
    // Without a controller the coroutine simply finishes, so a caller that awaits it carries on.
    if (m_controller)
        co_await m_controller->updateStatus(start);
}

void ControllerOperations::updateStart()
{
    if (m_controller)
        m_controller->updateStart();
}

QCoro::Task<> ControllerOperations::handleBackOrExit()
{
    if (m_controller)
        co_await m_controller->handleBackOrExit();
}

QCoro::Task<> ControllerOperations::handleExit()
{
    if (m_controller)
        co_await m_controller->handleExit();
}

void ControllerOperations::updateVisible()
{
    if (m_controller)
        m_controller->updateVisible();
}

void ControllerOperations::showWindow()
{
    m_platform.showWindow();
}

void ControllerOperations::savePreferencesDebounce()
{
    if (m_controller)
        m_controller->savePreferencesDebounce();
}

void ControllerOperations::startUpdateTasks()
{
    // The tasks capture this local pointer by value rather than this object, so they do not depend
    // on its lifetime while the loop holds them.
    QPointer<AppController> controller = m_controller;
    if (!controller)
        return;
    m_state.startUpdateTasks(std::vector<UpdateLoop::Task>{
        [controller]() -> QCoro::Task<> {
            // Tested on each run, since the controller may go away between two ticks; the task
            // then does nothing.
            if (controller)
                co_await controller->updateRunTime();
        },
        [controller]() -> QCoro::Task<> {
            if (controller)
                co_await controller->updateTraffic();
        },
    });
}

void ControllerOperations::stopUpdateTasks()
{
    // Needs no controller, so the loop can be stopped even after the controller has gone.
    m_state.stopUpdateTasks();
}

void ControllerOperations::updateViewSize(ViewSize size)
{
    if (m_controller)
        m_controller->updateViewSize(size);
}

void ControllerOperations::toPage(PageLabel page)
{
    if (m_controller)
        m_controller->toPage(page);
}

void ControllerOperations::changeMode(Mode mode)
{
    if (m_controller)
        m_controller->modes().changeMode(mode);
}

void ControllerOperations::updateMode()
{
    if (m_controller)
        m_controller->modes().updateMode();
}

void ControllerOperations::updateSystemProxy()
{
    if (m_controller)
        m_controller->modes().updateSystemProxy();
}

void ControllerOperations::updateTun()
{
    if (m_controller)
        m_controller->modes().updateTun();
}

void ControllerOperations::updateAutoLaunch()
{
    if (m_controller)
        m_controller->modes().updateAutoLaunch();
}

void ControllerOperations::selectProxy(const QString &group, const QString &proxy)
{
    if (m_controller)
        m_controller->tray().selectProxy(group, proxy);
}

void ControllerOperations::copyEnvVar()
{
    if (m_controller)
        m_controller->tray().copyEnvVar();
}

QCoro::Task<> ControllerOperations::toggleWakelock()
{
    // Awaits the switch, so the caller's task ends only after the toggle has finished.
    if (m_controller)
        co_await m_controller->wakelock().toggle();
}

QCoro::Task<> ControllerOperations::updateTray()
{
    m_platform.updateTray();
    // The platform call is an ordinary one; co_return makes this a coroutine, whose task is
    // already complete when the caller receives it.
    co_return;
}

void ControllerOperations::closeConnections()
{
    // Asks the core directly, so it works whether or not the controller still exists.
    m_core.closeConnections();
}

QCoro::Task<> ControllerOperations::updateLocalIp()
{
    if (m_controller)
        co_await m_controller->system().updateLocalIp();
}

void ControllerOperations::addCheckIpNumDebounce()
{
    if (m_controller)
        m_controller->addCheckIpNumDebounce();
}
