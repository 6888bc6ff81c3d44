/*
 * Ties the DNS settings and their nested fallback filter to kebab-case keys, with one table and
 * one record definition per struct. The Dns table treats fallbackFilter as a single field, whose
 * value is a record with its own table. Neither table marks a field as required, so a key missing
 * from the JSON leaves its member at the default from the header.
 */
#include "models/dns.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

// Keys are spelled out because they can differ from the member names, as geoipCode and geoip-code
// do. Changing a key string orphans the values already stored under the old one.
constexpr record::Field kFallbackFilterFields[] = {
    TAVRIX_FIELD(FallbackFilter, geoip, "geoip"),
    TAVRIX_FIELD(FallbackFilter, geoipCode, "geoip-code"),
    TAVRIX_FIELD(FallbackFilter, geosite, "geosite"),
    TAVRIX_FIELD(FallbackFilter, ipcidr, "ipcidr"),
    TAVRIX_FIELD(FallbackFilter, domain, "domain"),
};
constexpr record::Table kFallbackFilterTable{"FallbackFilter", kFallbackFilterFields};

TAVRIX_RECORD_DEFINE(FallbackFilter, kFallbackFilterTable)

constexpr record::Field kDnsFields[] = {
    TAVRIX_FIELD(Dns, enable, "enable"),
    TAVRIX_FIELD(Dns, listen, "listen"),
    TAVRIX_FIELD(Dns, preferH3, "prefer-h3"),
    TAVRIX_FIELD(Dns, cacheAlgorithm, "cache-algorithm"),
    TAVRIX_FIELD(Dns, useHosts, "use-hosts"),
    TAVRIX_FIELD(Dns, useSystemHosts, "use-system-hosts"),
    TAVRIX_FIELD(Dns, respectRules, "respect-rules"),
    TAVRIX_FIELD(Dns, ipv6, "ipv6"),
    TAVRIX_FIELD(Dns, defaultNameserver, "default-nameserver"),
    TAVRIX_FIELD(Dns, enhancedMode, "enhanced-mode"),
    TAVRIX_FIELD(Dns, fakeIpRange, "fake-ip-range"),
    TAVRIX_FIELD(Dns, fakeIpRangeV6, "fake-ip-range-v6"),
    TAVRIX_FIELD(Dns, fakeIpFilterMode, "fake-ip-filter-mode"),
    TAVRIX_FIELD(Dns, fakeIpFilter, "fake-ip-filter"),
    TAVRIX_FIELD(Dns, fakeIpTtl, "fake-ip-ttl"),
    TAVRIX_FIELD(Dns, nameserverPolicy, "nameserver-policy"),
    TAVRIX_FIELD(Dns, nameserver, "nameserver"),
    TAVRIX_FIELD(Dns, fallback, "fallback"),
    TAVRIX_FIELD(Dns, proxyServerNameserver, "proxy-server-nameserver"),
    TAVRIX_FIELD(Dns, directNameserver, "direct-nameserver"),
    TAVRIX_FIELD(Dns, directNameserverFollowPolicy, "direct-nameserver-follow-policy"),
    TAVRIX_FIELD(Dns, fallbackFilter, "fallback-filter"),
};
constexpr record::Table kDnsTable{"Dns", kDnsFields};

TAVRIX_RECORD_DEFINE(Dns, kDnsTable)
