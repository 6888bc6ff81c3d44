/*
 * Holds the DNS overrides as plain values whose initialisers are the defaults: a Dns built without
 * input, or read from JSON that lacks a key, carries what is written here. Changing an initialiser
 * therefore also changes configurations stored without that key. FallbackFilter nests in Dns by
 * value, so comparing two Dns values compares the filters too.
 */
#pragma once

#include "enum/enums.h"
#include "models/ordered_map.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

// Conditions under which the core uses its fallback resolvers.
struct FallbackFilter {
    bool geoip = false;
    QString geoipCode = QStringLiteral("CN");
    QStringList geosite;
    QStringList ipcidr;
    QStringList domain;

    bool operator==(const FallbackFilter &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(FallbackFilter);

// The DNS section of the core-configuration overrides, in the core's kebab-case keys.
struct Dns {
    bool enable = true;
    QString listen = QStringLiteral("0.0.0.0:1153");
    bool preferH3 = false;
    CacheAlgorithm cacheAlgorithm = CacheAlgorithm::arc;
    bool useHosts = true;
    bool useSystemHosts = true;
    bool respectRules = false;
    bool ipv6 = false;
    QStringList defaultNameserver{QStringLiteral("114.114.114.114")};
    DnsMode enhancedMode = DnsMode::fakeIp;
    QString fakeIpRange = QStringLiteral("198.18.0.1/15");
    QString fakeIpRangeV6 = QStringLiteral("fc00::/18");
    FilterMode fakeIpFilterMode = FilterMode::blacklist;
    // In blacklist mode, names that match an entry here get their real address instead of a fake
    // one.
    QStringList fakeIpFilter{QStringLiteral("*"), QStringLiteral("geosite:private"),
                             QStringLiteral("geosite:category-ntp"),
                             QStringLiteral("geosite:geolocation-cn"),
                             QStringLiteral("geosite:connectivity-check")};
    int fakeIpTtl = 1;
    OrderedMap<QString> nameserverPolicy{
        {QStringLiteral("+.internal.example.com"), QStringLiteral("10.0.0.1")},
        {QStringLiteral("geosite:cn"), QStringLiteral("119.29.29.29")},
        {QStringLiteral("geosite:private"), QStringLiteral("system")},
        {QStringLiteral("*"), QStringLiteral("system")}};
    QStringList nameserver{QStringLiteral("1.1.1.1")};
    QStringList fallback;
    // This resolver is given by host name, so its own address must be resolved before it can
    // answer.
    QStringList proxyServerNameserver{QStringLiteral("https://doh.pub/dns-query#DIRECT")};
    QStringList directNameserver;
    bool directNameserverFollowPolicy = false;
    FallbackFilter fallbackFilter;

    bool operator==(const Dns &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Dns);
