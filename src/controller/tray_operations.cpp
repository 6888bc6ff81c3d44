/*
 * Passes tray actions on to the platform, the profile selection and the proxy groups, keeping
 * nothing but references to them.
 */
#include "controller/tray_operations.h"

#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "common/desktop/tray_menu_model.h"
#include "controller/controller_platform.h"
#include "controller/profile_selection.h"
#include "controller/proxy_groups.h"

TrayOperations::TrayOperations(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

void TrayOperations::updateTray()
{
    m_services.platform.updateTray();
}

void TrayOperations::selectProxy(const QString &groupName, const QString &proxyName)
{
    // The selection is updated first; the proxy change then runs detached, so this returns without
    // awaiting its outcome.
    m_services.selection.updateCurrentSelectedMap(groupName, proxyName);
    startDetached(m_services.groups.changeProxy(groupName, proxyName), QStringLiteral("[Proxy]"));
}

void TrayOperations::copyEnvVar()
{
    m_services.platform.setClipboardText(
        TrayMenuModel::shellProxyLine(m_services.view.trayState()->value().port));
}
