#pragma once

#include "plugins/connectivity.h"

#include <QNetworkInterface>

#include <vector>

// Connectivity from Qt's network information (the system's network manager where one
// reports), with a VPN entry for every tunnel interface that is up. The current list is told
// once on the first turn of the event loop after construction, then on every change where a
// backend reports them.
class NetworkConnectivity final : public Connectivity {
    Q_OBJECT
public:
    explicit NetworkConnectivity(QObject *parent = nullptr);

    // Whether a backend reports changes here.
    bool isReporting() const { return m_reporting; }
    ConnectivityList current() const;

    struct Snapshot {
        bool disconnected = false;
        // Wi-Fi, Ethernet, mobile, Bluetooth or unknown.
        ConnectivityResult medium = ConnectivityResult::other;
        bool tunnelUp = false;
    };
    // The list for one reading: [none] when disconnected, else the medium and a VPN entry
    // when a tunnel is up.
    static ConnectivityList resultsFor(const Snapshot &snapshot);
    // Tunnel interfaces: utun/tun/tap/ppp/wg/ipsec names or the virtual type, up and running.
    static bool isTunnel(const QNetworkInterface &interface);

private:
    void publish();

    bool m_reporting = false;
};
