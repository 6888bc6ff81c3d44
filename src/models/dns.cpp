#include "models/dns.h"

#include "models/record_string.h"

QString FallbackFilter::toString() const
{
    return RecordString("FallbackFilter")
        .field("geoip", geoip)
        .field("geoipCode", geoipCode)
        .field("geosite", geosite)
        .field("ipcidr", ipcidr)
        .field("domain", domain)
        .str();
}

Json toJson(const FallbackFilter &filter)
{
    return JsonObjectWriter(5)
        .field("geoip", filter.geoip)
        .field("geoip-code", writeValue(filter.geoipCode))
        .field("geosite", writeValue(filter.geosite))
        .field("ipcidr", writeValue(filter.ipcidr))
        .field("domain", writeValue(filter.domain))
        .take();
}

template <> FallbackFilter fromJson<FallbackFilter>(const Json &json)
{
    requireObject(json);
    const FallbackFilter d;
    FallbackFilter f;
    f.geoip = readField(json, "geoip", d.geoip);
    f.geoipCode = readField(json, "geoip-code", d.geoipCode);
    f.geosite = readField(json, "geosite", d.geosite);
    f.ipcidr = readField(json, "ipcidr", d.ipcidr);
    f.domain = readField(json, "domain", d.domain);
    return f;
}

QString Dns::toString() const
{
    return RecordString("Dns")
        .field("enable", enable)
        .field("listen", listen)
        .field("preferH3", preferH3)
        .field("cacheAlgorithm", cacheAlgorithm)
        .field("useHosts", useHosts)
        .field("useSystemHosts", useSystemHosts)
        .field("respectRules", respectRules)
        .field("ipv6", ipv6)
        .field("defaultNameserver", defaultNameserver)
        .field("enhancedMode", enhancedMode)
        .field("fakeIpRange", fakeIpRange)
        .field("fakeIpRangeV6", fakeIpRangeV6)
        .field("fakeIpFilterMode", fakeIpFilterMode)
        .field("fakeIpFilter", fakeIpFilter)
        .field("fakeIpTtl", fakeIpTtl)
        .field("nameserverPolicy", nameserverPolicy)
        .field("nameserver", nameserver)
        .field("fallback", fallback)
        .field("proxyServerNameserver", proxyServerNameserver)
        .field("directNameserver", directNameserver)
        .field("directNameserverFollowPolicy", directNameserverFollowPolicy)
        .field("fallbackFilter", fallbackFilter)
        .str();
}

Json toJson(const Dns &dns)
{
    return JsonObjectWriter(22)
        .field("enable", dns.enable)
        .field("listen", writeValue(dns.listen))
        .field("prefer-h3", dns.preferH3)
        .field("cache-algorithm", writeValue(dns.cacheAlgorithm))
        .field("use-hosts", dns.useHosts)
        .field("use-system-hosts", dns.useSystemHosts)
        .field("respect-rules", dns.respectRules)
        .field("ipv6", dns.ipv6)
        .field("default-nameserver", writeValue(dns.defaultNameserver))
        .field("enhanced-mode", writeValue(dns.enhancedMode))
        .field("fake-ip-range", writeValue(dns.fakeIpRange))
        .field("fake-ip-range-v6", writeValue(dns.fakeIpRangeV6))
        .field("fake-ip-filter-mode", writeValue(dns.fakeIpFilterMode))
        .field("fake-ip-filter", writeValue(dns.fakeIpFilter))
        .field("fake-ip-ttl", dns.fakeIpTtl)
        .field("nameserver-policy", writeValue(dns.nameserverPolicy))
        .field("nameserver", writeValue(dns.nameserver))
        .field("fallback", writeValue(dns.fallback))
        .field("proxy-server-nameserver", writeValue(dns.proxyServerNameserver))
        .field("direct-nameserver", writeValue(dns.directNameserver))
        .field("direct-nameserver-follow-policy", dns.directNameserverFollowPolicy)
        .field("fallback-filter", toJson(dns.fallbackFilter))
        .take();
}

template <> Dns fromJson<Dns>(const Json &json)
{
    requireObject(json);
    const Dns d;
    Dns r;
    r.enable = readField(json, "enable", d.enable);
    r.listen = readField(json, "listen", d.listen);
    r.preferH3 = readField(json, "prefer-h3", d.preferH3);
    r.cacheAlgorithm = readField(json, "cache-algorithm", d.cacheAlgorithm);
    r.useHosts = readField(json, "use-hosts", d.useHosts);
    r.useSystemHosts = readField(json, "use-system-hosts", d.useSystemHosts);
    r.respectRules = readField(json, "respect-rules", d.respectRules);
    r.ipv6 = readField(json, "ipv6", d.ipv6);
    r.defaultNameserver = readField(json, "default-nameserver", d.defaultNameserver);
    r.enhancedMode = readField(json, "enhanced-mode", d.enhancedMode);
    r.fakeIpRange = readField(json, "fake-ip-range", d.fakeIpRange);
    r.fakeIpRangeV6 = readField(json, "fake-ip-range-v6", d.fakeIpRangeV6);
    r.fakeIpFilterMode = readField(json, "fake-ip-filter-mode", d.fakeIpFilterMode);
    r.fakeIpFilter = readField(json, "fake-ip-filter", d.fakeIpFilter);
    r.fakeIpTtl = readField(json, "fake-ip-ttl", d.fakeIpTtl);
    r.nameserverPolicy = readField(json, "nameserver-policy", d.nameserverPolicy);
    r.nameserver = readField(json, "nameserver", d.nameserver);
    r.fallback = readField(json, "fallback", d.fallback);
    r.proxyServerNameserver = readField(json, "proxy-server-nameserver", d.proxyServerNameserver);
    r.directNameserver = readField(json, "direct-nameserver", d.directNameserver);
    r.directNameserverFollowPolicy =
        readField(json, "direct-nameserver-follow-policy", d.directNameserverFollowPolicy);
    r.fallbackFilter = readField(json, "fallback-filter", d.fallbackFilter);
    return r;
}
