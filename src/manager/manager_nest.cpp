/*
 * Wires the managers to the services they share and ties their lives to one object. The
 * constructor builds each with this object as parent and attaches the window, hot-key and theme
 * managers to the same window. Connectivity changes come back through onConnectivityChanged(),
 * which passes them on to the application's operations.
 */
#include "manager/manager_nest.h"

#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "common/desktop/app_window.h"
#include "manager/app_operations.h"
#include "manager/connectivity_manager.h"
#include "manager/hot_key_manager.h"
#include "manager/proxy_manager.h"
#include "manager/smart_auto_stop_manager.h"
#include "manager/theme_manager.h"
#include "manager/tray_manager.h"
#include "manager/window_manager.h"

// `seams` arrives by value and its functions are moved out to one manager each, so none of them
// can be read again further down.
ManagerNest::ManagerNest(ManagerServices services, ManagerSeams seams, QObject *parent)
    : QObject(parent)
{
    m_window = new WindowManager(
        WindowManager::Services{
            .state = services.state,
            .config = services.config,
            .operations = services.operations,
            .debouncer = services.debouncer,
            .render = services.render,
            .windowExt = services.windowExt,
        },
        WindowManager::Seams{.updateAutoLaunch = std::move(seams.updateAutoLaunch)}, this);
    m_window->attach(services.window);
    // The application window is optional; without it no close request reaches the window manager
    // from here.
    if (services.appWindow)
        connect(services.appWindow, &AppWindow::closeRequested, m_window,
                &WindowManager::onWindowClose);

    m_tray = new TrayManager(*services.view.trayState(), services.operations, services.tray,
                             services.render, &services.state, this);

    m_hotKeys = new HotKeyManager(*services.config.hotKeyActions(), services.operations,
                                  services.hotKeys, this);
    m_hotKeys->attach(services.window);

    m_proxy = new ProxyManager(*services.view.proxyState(), services.systemProxy, this);

    m_smartAutoStop = new SmartAutoStopManager(
        SmartAutoStopManager::Services{
            .state = services.state,
            .app = services.app,
            .config = services.config,
            .operations = services.operations,
            .connectivity = services.connectivity,
        },
        SmartAutoStopManager::Seams{.localIp = std::move(seams.localIp)}, this);

    // The callback outlives the constructor's `services` parameter, so it captures a pointer to
    // the operations, which must outlive the connectivity manager.
    AppOperations *operations = &services.operations;
    m_connectivity = new ConnectivityManager(
        services.connectivity,
        [operations](const ConnectivityList &results) {
            onConnectivityChanged(*operations, results);
        },
        this);

    m_theme = new ThemeManager(services.config, services.operations,
                               std::move(seams.platformTextScale), this);
    m_theme->attach(services.window);
}

ManagerNest::~ManagerNest()
{
    // Explicit deletes fix the order, which leaving the children to the QObject parent would not
    // reverse. Each deleted child leaves its parent's list, so none is deleted twice.
    delete m_theme;
    delete m_connectivity;
    delete m_smartAutoStop;
    delete m_proxy;
    delete m_hotKeys;
    delete m_tray;
    delete m_window;
}

void ManagerNest::onConnectivityChanged(AppOperations &operations, const ConnectivityList &results)
{
    // An empty list holds no VPN either, so it closes the connections too.
    if (!results.contains(ConnectivityResult::vpn))
        operations.closeConnections();
    // The address is read in a detached task, so the public-IP check may be asked for before that
    // reading ends.
    startDetached(operations.updateLocalIp(), QStringLiteral("[Connectivity]"));
    operations.addCheckIpNumDebounce();
}
