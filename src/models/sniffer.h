/*
 * Holds the sniffing settings as plain values whose member initialisers are the defaults, so a
 * default-constructed Sniffer is already filled in. Its `sniff` map leads from a protocol name to
 * that protocol's SnifferConfig. Comparison goes member by member, so two lists with the same
 * entries in another order are unequal.
 */
#pragma once

#include "models/ordered_map.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

#include <optional>

// Sniffing of one protocol: its ports (one port or one range "8080-8880" per element) and
// whether connections take the sniffed domain (unset: the section's switch applies).
struct SnifferConfig {
    QStringList ports;
    // Unset is a third state, unequal to false in comparisons.
    std::optional<bool> overrideDest;

    bool operator==(const SnifferConfig &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(SnifferConfig);

// The domain-sniffer section of the core-configuration overrides, in the core's keys.
struct Sniffer {
    bool enable = true;
    bool overrideDest = false;
    QStringList sniffing;
    QStringList forceDomain{QStringLiteral("+.v2ex.com")};
    QStringList skipSrcAddress{QStringLiteral("192.168.0.3/32")};
    QStringList skipDstAddress{
        QStringLiteral("91.108.56.0/22"),     QStringLiteral("91.108.4.0/22"),
        QStringLiteral("91.108.8.0/22"),      QStringLiteral("91.108.16.0/22"),
        QStringLiteral("91.108.12.0/22"),     QStringLiteral("149.154.160.0/20"),
        QStringLiteral("91.105.192.0/23"),    QStringLiteral("91.108.20.0/22"),
        QStringLiteral("185.76.151.0/24"),    QStringLiteral("2001:b28:f23d::/48"),
        QStringLiteral("2001:b28:f23f::/48"), QStringLiteral("2001:67c:4e8::/48"),
        QStringLiteral("2001:b28:f23c::/48"), QStringLiteral("2a0a:f280::/32")};
    QStringList skipDomain{QStringLiteral("Mijia Cloud"), QStringLiteral("+.push.apple.com")};
    // Empty by default, and separate from the ports each protocol lists in `sniff`.
    QStringList port;
    bool forceDnsMapping = true;
    bool parsePureIp = true;
    // HTTP sets its own override to true, whatever the section's switch says. TLS and QUIC give
    // only ports, so their override stays unset and follows `overrideDest`, false by default.
    OrderedMap<SnifferConfig> sniff{
        {QStringLiteral("HTTP"),
         SnifferConfig{{QStringLiteral("80"), QStringLiteral("8080-8880")}, true}},
        {QStringLiteral("TLS"), SnifferConfig{{QStringLiteral("443"), QStringLiteral("8443")}}},
        {QStringLiteral("QUIC"), SnifferConfig{{QStringLiteral("443"), QStringLiteral("8443")}}}};

    bool operator==(const Sniffer &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Sniffer);
