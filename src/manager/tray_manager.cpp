/*
 * Routes tray events to AppOperations. Menu items go through runAction(), which starts operations
 * that return a task detached, so the menu handler does not wait for them. The tray state's value
 * is not read here: its change signal only triggers updateTray(). Exit has its own path in
 * exitWhenConfirmed(), where the answer comes before handleExit().
 */
#include "manager/tray_manager.h"

#include "common/async/detached_task.h"
#include "common/desktop/render.h"
#include "common/desktop/system_tray.h"
#include "manager/app_operations.h"
#include "state/state.h"

TrayManager::TrayManager(DerivedCell<TrayState> &trayState, AppOperations &operations,
                         SystemTray *tray, Render *render, GlobalState *state, QObject *parent)
    : QObject(parent)
    , m_operations(operations)
    , m_render(render)
    , m_state(state)
{
    connect(&trayState, &StateCell::valueChanged, this,
            [this] { startDetached(m_operations.updateTray(), QStringLiteral("[Tray]")); });
    // The state connection above works without a tray; only the signals below need one.
    if (!tray)
        return;
    connect(tray, &SystemTray::showRequested, this, &TrayManager::onTrayIconMouseDown);
    connect(tray, &SystemTray::actionTriggered, this, &TrayManager::onTrayMenuItemClick);
}

void TrayManager::onTrayIconMouseDown()
{
    m_operations.showWindow();
}

void TrayManager::onTrayMenuItemClick(const TrayAction &action)
{
    runAction(action);
    // Runs once the action has returned, which for a detached one may be before it has finished.
    if (m_render)
        m_render->active();
}

void TrayManager::runAction(const TrayAction &action)
{
    switch (action.kind) {
    case TrayAction::Kind::None:
        break;
    case TrayAction::Kind::ShowWindow:
        m_operations.showWindow();
        break;
    case TrayAction::Kind::ToggleStart:
        m_operations.updateStart();
        break;
    case TrayAction::Kind::ChangeMode:
        m_operations.changeMode(action.mode);
        break;
    case TrayAction::Kind::SelectProxy:
        m_operations.selectProxy(action.group, action.proxy);
        break;
    case TrayAction::Kind::ToggleTun:
        m_operations.updateTun();
        break;
    case TrayAction::Kind::ToggleSystemProxy:
        m_operations.updateSystemProxy();
        break;
    case TrayAction::Kind::ToggleAutoLaunch:
        m_operations.updateAutoLaunch();
        break;
    case TrayAction::Kind::CopyEnvVar:
        m_operations.copyEnvVar();
        break;
    case TrayAction::Kind::ToggleWakelock:
        startDetached(m_operations.toggleWakelock(), QStringLiteral("[Tray]"));
        break;
    case TrayAction::Kind::Exit:
        startDetached(exitWhenConfirmed(), QStringLiteral("[Exit]"));
        break;
    }
}

QCoro::Task<> TrayManager::exitWhenConfirmed()
{
    // A local reference, so the code after the awaits does not touch this object, which may be
    // gone by the time the question is answered.
    AppOperations &operations = m_operations;
    if (!m_state) {
        co_await operations.handleExit();
        co_return;
    }
    // Answered at once when nothing would be lost; otherwise the question needs the window.
    QCoro::Task<bool> confirmed = m_state->confirmExit();
    // The window must be shown before the await below: awaiting first would leave the question
    // waiting in a window that may be hidden.
    if (!confirmed.isReady())
        operations.showWindow();
    if (co_await std::move(confirmed))
        co_await operations.handleExit();
}
