/*
 * Lists the interfaces that are up with their usable addresses, and tests an interface for a
 * Wi-Fi-like name or an IPv4 address.
 */
#include "common/network_interface_ext.h"

#include <QNetworkInterface>

#include <algorithm>

bool NetworkInterfaceExt::isWifi(const QString &name)
{
    const QString lower = name.toLower();
    // The first two tests accept a part of the name, so "wlan1" matches, while "eth1" fails the
    // whole-name tests.
    return lower.contains(QLatin1String("wlan")) || lower.contains(QLatin1String("wi-fi")) ||
           lower == QLatin1String("en0") || lower == QLatin1String("eth0");
}

bool NetworkInterfaceExt::includesIPv4(const InterfaceAddresses &interface)
{
    return std::any_of(interface.addresses.begin(), interface.addresses.end(),
                       [](const QHostAddress &address) {
                           return address.protocol() == QAbstractSocket::IPv4Protocol;
                       });
}

std::vector<InterfaceAddresses> NetworkInterfaceExt::list()
{
    std::vector<InterfaceAddresses> out;
    for (const auto &interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        InterfaceAddresses entry{interface.name(), {}};
        for (const auto &address : interface.addressEntries()) {
            const QHostAddress ip = address.ip();
            if (ip.isLoopback() || ip.isLinkLocal() || ip.isNull())
                continue;
            entry.addresses.push_back(ip);
        }
        // Added even when no address was kept, so an entry's address list can be empty.
        out.push_back(std::move(entry));
    }
    return out;
}
