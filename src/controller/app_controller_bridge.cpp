#include "controller/app_controller_bridge.h"

#include "common/async/detached_task.h"
#include "controller/app_controller.h"
#include "controller/mode_operations.h"
#include "controller/system_refresh.h"
#include "controller/wakelock_keeper.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {
QPointer<AppControllerBridge> &processInstance()
{
    static QPointer<AppControllerBridge> bridge;
    return bridge;
}
} // namespace

AppControllerBridge::AppControllerBridge(QObject *parent)
    : QObject(parent)
{
}

void AppControllerBridge::setProcessInstance(AppControllerBridge *bridge)
{
    processInstance() = bridge;
}

AppControllerBridge *AppControllerBridge::create(QQmlEngine *engine, QJSEngine *)
{
    AppControllerBridge *bridge = processInstance();
    if (!bridge)
        bridge = new AppControllerBridge(engine);
    QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership);
    return bridge;
}

void AppControllerBridge::setController(AppController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller) {
        connect(controller, &AppController::initialized, this, [this] {
            m_initialized = true;
            emit initializedChanged();
        });
    }
    emit readyChanged();
}

void AppControllerBridge::updateStatus(bool start)
{
    if (m_controller)
        startDetached(m_controller->updateStatus(start), QStringLiteral("[Start]"));
}

void AppControllerBridge::updateStart()
{
    if (m_controller)
        m_controller->updateStart();
}

void AppControllerBridge::importPanelSubscription()
{
    if (!m_panelImport) {
        emit panelSubscriptionImported(false);
        return;
    }
    startDetached(
        [](PanelImport import, QPointer<AppControllerBridge> self) -> QCoro::Task<> {
            const bool ok = co_await import();
            if (self)
                emit self->panelSubscriptionImported(ok);
        }(m_panelImport, QPointer<AppControllerBridge>(this)),
        QStringLiteral("[Subscribe]"));
}

void AppControllerBridge::handleBackOrExit()
{
    if (m_controller)
        startDetached(m_controller->handleBackOrExit(), QStringLiteral("[Window]"));
}

void AppControllerBridge::handleExit()
{
    if (m_controller)
        startDetached(m_controller->handleExit(), QStringLiteral("[Exit]"));
}

void AppControllerBridge::backBlock()
{
    if (m_controller)
        m_controller->backBlock();
}

void AppControllerBridge::unBackBlock()
{
    if (m_controller)
        m_controller->unBackBlock();
}

void AppControllerBridge::changeMode(Mode mode)
{
    if (m_controller)
        m_controller->modes().changeMode(mode);
}

void AppControllerBridge::updateMode()
{
    if (m_controller)
        m_controller->modes().updateMode();
}

void AppControllerBridge::updateSystemProxy()
{
    if (m_controller)
        m_controller->modes().updateSystemProxy();
}

void AppControllerBridge::updateTun()
{
    if (m_controller)
        m_controller->modes().updateTun();
}

void AppControllerBridge::updateAutoLaunch()
{
    if (m_controller)
        m_controller->modes().updateAutoLaunch();
}

void AppControllerBridge::toggleWakelock()
{
    if (m_controller)
        startDetached(m_controller->wakelock().toggle(), QStringLiteral("[WakeLock]"));
}

void AppControllerBridge::updateLocalIp()
{
    if (m_controller)
        startDetached(m_controller->system().updateLocalIp(), QStringLiteral("[LocalIp]"));
}

QCoro::Task<bool> AppControllerBridge::restartCore()
{
    QPointer<AppController> controller = m_controller;
    if (!controller)
        co_return false;
    const std::optional<bool> done = co_await controller->safeRun<void>(
        [controller]() -> QCoro::Task<> {
            if (controller)
                co_await controller->restartCore();
        },
        {.needLoading = true, .silence = true});
    co_return done.has_value();
}
