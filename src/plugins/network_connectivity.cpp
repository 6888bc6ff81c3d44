/*
 * Turns Qt's network information and the interface list into connectivity lists. start() queues a
 * first publish() and connects the backend's change signals to it; each publish() takes a fresh
 * reading through current(), which fills a Snapshot for resultsFor() to turn into a list. No
 * reading is kept between calls, so equal lists can follow each other.
 */
#include "plugins/network_connectivity.h"

#include "plugins/plugins_log.h"

#include <QNetworkInformation>

NetworkConnectivity::NetworkConnectivity(QObject *parent)
    : Connectivity(parent)
{
}

void NetworkConnectivity::start()
{
    // A second pass would connect the signals again and report every change twice.
    if (m_started)
        return;
    m_started = true;
    // Listeners connected while the application starts hear the current list once, as the
    // first reading of a stream; without it the local address would never be read where the
    // network does not change.
    QMetaObject::invokeMethod(this, &NetworkConnectivity::publish, Qt::QueuedConnection);
    m_reporting = QNetworkInformation::loadBackendByFeatures(
        QNetworkInformation::Feature::Reachability | QNetworkInformation::Feature::TransportMedium);
    // Not every backend knows the transport medium, so reachability alone is accepted as second
    // best.
    if (!m_reporting)
        m_reporting =
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    // The publish queued above still runs, so listeners get one list even without a backend.
    if (!m_reporting) {
        qCInfo(lcPlugins) << "no network information backend: connectivity changes are not "
                             "reported";
        return;
    }
    QNetworkInformation *info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkConnectivity::publish);
    connect(info, &QNetworkInformation::transportMediumChanged, this,
            &NetworkConnectivity::publish);
}

ConnectivityList NetworkConnectivity::resultsFor(const Snapshot &snapshot)
{
    // Disconnected outranks the rest: the list is [none] even with a tunnel up. Otherwise Wi-Fi
    // with a tunnel gives [wifi, vpn].
    if (snapshot.disconnected)
        return {ConnectivityResult::none};
    ConnectivityList results{snapshot.medium};
    if (snapshot.tunnelUp)
        results.append(ConnectivityResult::vpn);
    return results;
}

bool NetworkConnectivity::isTunnel(const QNetworkInterface &interface)
{
    const auto flags = interface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
        return false;
    // The virtual type alone is not enough here; the interface must also be point-to-point. Others
    // can still qualify by name below.
    if (interface.type() == QNetworkInterface::Virtual &&
        flags.testFlag(QNetworkInterface::IsPointToPoint))
        return true;
    const QString name = interface.name().toLower();
    // Prefixes are compared in lower case, so "utun3" and "WG0" both match. "utun" needs its own
    // entry because it does not start with "tun".
    for (const char *prefix : {"utun", "tun", "tap", "ppp", "wg", "ipsec"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

ConnectivityList NetworkConnectivity::current() const
{
    Snapshot snapshot;
    // Without a loaded backend the defaults stay: connected, medium `other`. Tunnels are still
    // looked for below.
    if (QNetworkInformation *info = QNetworkInformation::instance()) {
        // Only a definite Disconnected counts; unknown or merely local reachability is treated as
        // connected.
        snapshot.disconnected =
            info->reachability() == QNetworkInformation::Reachability::Disconnected;
        switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi:
            snapshot.medium = ConnectivityResult::wifi;
            break;
        case QNetworkInformation::TransportMedium::Ethernet:
            snapshot.medium = ConnectivityResult::ethernet;
            break;
        case QNetworkInformation::TransportMedium::Cellular:
            snapshot.medium = ConnectivityResult::mobile;
            break;
        case QNetworkInformation::TransportMedium::Bluetooth:
            snapshot.medium = ConnectivityResult::bluetooth;
            break;
        default:
            break;
        }
    }
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (isTunnel(interface)) {
            snapshot.tunnelUp = true;
            // One tunnel settles it, so the list holds a single vpn entry however many are up.
            break;
        }
    }
    return resultsFor(snapshot);
}

void NetworkConnectivity::publish()
{
    emit connectivityChanged(current());
}
