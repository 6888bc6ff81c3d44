#include "controller/tray_operations.h"

#include "common/async/detached_task.h"
#include "common/desktop/tray_menu_model.h"
#include "controller/controller_platform.h"
#include "controller/mode_operations.h"
#include "controller/profile_selection.h"
#include "controller/proxy_groups.h"
#include "controller/wakelock_keeper.h"
#include "providers/view_state.h"

TrayOperations::TrayOperations(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

void TrayOperations::updateTray()
{
    m_services.platform.updateTray();
}

void TrayOperations::trigger(const TrayAction &action)
{
    using Kind = TrayAction::Kind;
    switch (action.kind) {
    case Kind::None:
        break;
    case Kind::ShowWindow:
        m_services.platform.showWindow();
        break;
    case Kind::ToggleStart:
        if (m_services.toggleStart)
            m_services.toggleStart();
        break;
    case Kind::ChangeMode:
        m_services.modes.changeMode(action.mode);
        break;
    case Kind::SelectProxy:
        selectProxy(action.group, action.proxy);
        break;
    case Kind::ToggleTun:
        m_services.modes.updateTun();
        break;
    case Kind::ToggleSystemProxy:
        m_services.modes.updateSystemProxy();
        break;
    case Kind::ToggleAutoLaunch:
        m_services.modes.updateAutoLaunch();
        break;
    case Kind::CopyEnvVar:
        copyEnvVar();
        break;
    case Kind::ToggleWakelock:
        startDetached(m_services.wakelock.toggle(), QStringLiteral("[WakeLock]"));
        break;
    case Kind::Exit:
        if (m_services.exit)
            m_services.exit();
        break;
    }
}

void TrayOperations::selectProxy(const QString &groupName, const QString &proxyName)
{
    m_services.selection.updateCurrentSelectedMap(groupName, proxyName);
    startDetached(m_services.groups.changeProxy(groupName, proxyName), QStringLiteral("[Proxy]"));
}

void TrayOperations::copyEnvVar()
{
    m_services.platform.setClipboardText(
        TrayMenuModel::shellProxyLine(m_services.view.trayState()->value().port));
}
