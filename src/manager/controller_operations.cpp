#include "manager/controller_operations.h"

#include "clash/clash_core.h"
#include "common/base/common_print.h"
#include "controller/app_controller.h"
#include "controller/controller_platform.h"
#include "manager/manager_log.h"
#include "state.h"

namespace {
void notYetAvailable(const char *operation)
{
    CommonPrint::log(lcManager(), QStringLiteral("[Manager] %1 is not available in this build")
                                      .arg(QLatin1String(operation)));
}
} // namespace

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
    QPointer<AppController> controller = m_controller;
    if (!controller)
        return;
    m_state.startUpdateTasks(std::vector<UpdateLoop::Task>{
        [controller]() -> QCoro::Task<> {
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

void ControllerOperations::changeMode(Mode)
{
    notYetAvailable("changeMode");
}

void ControllerOperations::updateMode()
{
    notYetAvailable("updateMode");
}

void ControllerOperations::updateSystemProxy()
{
    notYetAvailable("updateSystemProxy");
}

void ControllerOperations::updateTun()
{
    notYetAvailable("updateTun");
}

void ControllerOperations::updateAutoLaunch()
{
    notYetAvailable("updateAutoLaunch");
}

void ControllerOperations::selectProxy(const QString &, const QString &)
{
    notYetAvailable("selectProxy");
}

void ControllerOperations::copyEnvVar()
{
    notYetAvailable("copyEnvVar");
}

QCoro::Task<> ControllerOperations::toggleWakelock()
{
    notYetAvailable("toggleWakelock");
    co_return;
}

QCoro::Task<> ControllerOperations::updateTray()
{
    m_platform.updateTray();
    co_return;
}

void ControllerOperations::closeConnections()
{
    m_core.closeConnections();
}

QCoro::Task<> ControllerOperations::updateLocalIp()
{
    notYetAvailable("updateLocalIp");
    co_return;
}

void ControllerOperations::addCheckIpNumDebounce()
{
    if (m_controller)
        m_controller->addCheckIpNumDebounce();
}
