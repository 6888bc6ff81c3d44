#pragma once

#include "plugins/connectivity.h"

#include <QNetworkInterface>

#include <vector>

// Connectivity from Qt's network information (the system's network manager where one
// reports), with a VPN entry for every tunnel interface that is up. Nothing is read until
// start(), since loading the backend takes a while; the current list is then told once on the
// next turn of the event loop, and again on every change where a backend reports them.
class NetworkConnectivity final : public Connectivity {
    Q_OBJECT
public:
    explicit NetworkConnectivity(QObject *parent = nullptr);

    // Loads the backend and tells the current list; later calls do nothing.
    void start();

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

    bool m_started = false;
    bool m_reporting = false;
};
