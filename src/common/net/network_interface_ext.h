#pragma once

#include <QHostAddress>
#include <QString>

#include <vector>

// A network interface with its usable addresses (loopback and link-local left out).
struct InterfaceAddresses {
    QString name;
    std::vector<QHostAddress> addresses;
};

namespace NetworkInterfaceExt {
// The lower-cased name contains "wlan" or "wi-fi", or is exactly "en0" or "eth0".
bool isWifi(const QString &name);
bool includesIPv4(const InterfaceAddresses &interface);
// The interfaces of this machine that are up, with their usable addresses.
std::vector<InterfaceAddresses> list();
// The address shown as the intranet address: Wi-Fi-like interfaces first, then ones with an
// IPv4 address; of the first interface with an address, IPv4 first. "" when none.
QString getLocalIpAddress();
QString pickLocalIpAddress(std::vector<InterfaceAddresses> interfaces);
} // namespace NetworkInterfaceExt
