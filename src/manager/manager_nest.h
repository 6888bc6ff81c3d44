#pragma once

#include "manager/manager_services.h"
#include "plugins/connectivity.h"

#include <QObject>

class ConnectivityManager;
class HotKeyManager;
class ProxyManager;
class SmartAutoStopManager;
class ThemeManager;
class TrayManager;
class WindowManager;

// The managers around the application, built outermost first as the root screen nests them:
// window, tray, hot keys, system proxy, smart auto-stop, then connectivity. They live as long
// as this object and are taken down in the reverse order. The theme manager, which the
// application's frame holds inside, comes with them.
class ManagerNest : public QObject {
    Q_OBJECT
public:
    ManagerNest(ManagerServices services, ManagerSeams seams, QObject *parent = nullptr);
    ~ManagerNest() override;

    WindowManager &window() const { return *m_window; }
    TrayManager &tray() const { return *m_tray; }
    HotKeyManager &hotKeys() const { return *m_hotKeys; }
    ProxyManager &proxy() const { return *m_proxy; }
    SmartAutoStopManager &smartAutoStop() const { return *m_smartAutoStop; }
    ThemeManager &theme() const { return *m_theme; }

    // The root screen's answer to a connectivity change: without a VPN among the kinds the
    // core closes its connections; in every case the local address is read again and a
    // public-IP check is asked for.
    static void onConnectivityChanged(AppOperations &operations, const ConnectivityList &results);

private:
    WindowManager *m_window = nullptr;
    TrayManager *m_tray = nullptr;
    HotKeyManager *m_hotKeys = nullptr;
    ProxyManager *m_proxy = nullptr;
    SmartAutoStopManager *m_smartAutoStop = nullptr;
    ConnectivityManager *m_connectivity = nullptr;
    ThemeManager *m_theme = nullptr;
};
