/*
 * Collects the machine's active interfaces and picks one address to show as the local one. list()
 * reads the system, while pickLocalIpAddress() ranks whatever list it is given, so the choice can
 * be tested with made-up interfaces. Both sorts are stable, so ties keep the order of the input.
 */
#include "common/net/network_interface_ext.h"

#include <QNetworkInterface>

#include <algorithm>

bool NetworkInterfaceExt::isWifi(const QString &name)
{
    // Lower-casing first lets "WLAN 2" and "Wi-Fi" match. The last two names must match whole, so
    // "en01" does not count.
    const QString lower = name.toLower();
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
        // An interface whose addresses were all left out is still listed, with an empty address
        // list, so users of the list must allow for that.
        out.push_back(std::move(entry));
    }
    return out;
}

QString NetworkInterfaceExt::getLocalIpAddress()
{
    return pickLocalIpAddress(list());
}

QString NetworkInterfaceExt::pickLocalIpAddress(std::vector<InterfaceAddresses> interfaces)
{
    // The name decides first and IPv4 only breaks ties: a "wlan0" with just an IPv6 address comes
    // before a "tun0" with an IPv4 one. Two equal interfaces compare false both ways, as the sort
    // requires.
    std::stable_sort(interfaces.begin(), interfaces.end(),
                     [](const InterfaceAddresses &a, const InterfaceAddresses &b) {
                         const bool aWifi = isWifi(a.name);
                         const bool bWifi = isWifi(b.name);
                         if (aWifi != bWifi)
                             return aWifi;
                         return includesIPv4(a) && !includesIPv4(b);
                     });
    for (auto &interface : interfaces) {
        // A Wi-Fi interface without addresses may be sorted to the front; skipping it gives the
        // next one its turn.
        if (interface.addresses.empty())
            continue;
        std::stable_sort(interface.addresses.begin(), interface.addresses.end(),
                         [](const QHostAddress &a, const QHostAddress &b) {
                             return a.protocol() == QAbstractSocket::IPv4Protocol &&
                                    b.protocol() != QAbstractSocket::IPv4Protocol;
                         });
        return interface.addresses.front().toString();
    }
    return {};
}
