#include "models/clash_config.h"

#include "models/record_string.h"
#include "models/section_reader.h"

namespace {
constexpr const char *kTag = "[ClashConfig]";

// Any value that names no member reads as `always`, not as the default.
FindProcessMode findProcessModeFromJson(const Json &json)
{
    const auto it = json.find("find-process-mode");
    if (it == json.end() || it->is_null())
        return FindProcessMode::off;
    if (it->is_string()) {
        if (auto mode = enumTryFromStored<FindProcessMode>(it->get<std::string>()))
            return *mode;
    }
    return FindProcessMode::always;
}

bool isAbsent(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || it->is_null();
}
} // namespace

QString ClashConfig::toString() const
{
    return RecordString("ClashConfig")
        .field("mixedPort", mixedPort)
        .field("socksPort", socksPort)
        .field("port", port)
        .field("redirPort", redirPort)
        .field("tproxyPort", tproxyPort)
        .field("mode", mode)
        .field("allowLan", allowLan)
        .field("logLevel", logLevel)
        .field("ipv6", ipv6)
        .field("findProcessMode", findProcessMode)
        .field("keepAliveInterval", keepAliveInterval)
        .field("unifiedDelay", unifiedDelay)
        .field("tcpConcurrent", tcpConcurrent)
        .field("tun", tun)
        .field("dns", dns)
        .field("ntp", ntp)
        .field("sniffer", sniffer)
        .field("tunnels", tunnels)
        .field("experimental", experimental)
        .field("geoXUrl", geoXUrl)
        .field("geodataLoader", geodataLoader)
        .field("proxyGroups", proxyGroups)
        .field("rule", rule)
        .field("globalUa", globalUa)
        .field("externalController", externalController)
        .field("secret", secret ? QStringLiteral("<hidden>") : QStringLiteral("null"))
        .field("externalUiName", externalUiName)
        .field("externalUiUrl", externalUiUrl)
        .field("hosts", hosts)
        .str();
}

Json toJson(const ClashConfig &c)
{
    return JsonObjectWriter(29)
        .field("mixed-port", c.mixedPort)
        .field("socks-port", c.socksPort)
        .field("port", c.port)
        .field("redir-port", c.redirPort)
        .field("tproxy-port", c.tproxyPort)
        .field("mode", writeValue(c.mode))
        .field("allow-lan", c.allowLan)
        .field("log-level", writeValue(c.logLevel))
        .field("ipv6", c.ipv6)
        .field("find-process-mode", writeValue(c.findProcessMode))
        .field("keep-alive-interval", c.keepAliveInterval)
        .field("unified-delay", c.unifiedDelay)
        .field("tcp-concurrent", c.tcpConcurrent)
        .field("tun", toJson(c.tun))
        .field("dns", toJson(c.dns))
        .field("ntp", toJson(c.ntp))
        .field("sniffer", toJson(c.sniffer))
        .field("tunnels", writeValue(c.tunnels))
        .field("experimental", toJson(c.experimental))
        .field("geox-url", toJson(c.geoXUrl))
        .field("geodata-loader", writeValue(c.geodataLoader))
        .field("proxy-groups", writeValue(c.proxyGroups))
        .field("rule", writeValue(c.rule))
        .field("global-ua", writeValue(c.globalUa))
        .field("external-controller", writeValue(c.externalController))
        .field("secret", writeValue(c.secret))
        .field("external-ui-name", writeValue(c.externalUiName))
        .field("external-ui-url", writeValue(c.externalUiUrl))
        .field("hosts", writeValue(c.hosts))
        .take();
}

template <> ClashConfig fromJson<ClashConfig>(const Json &json)
{
    requireObject(json);
    const ClashConfig d;
    ClashConfig c;
    c.mixedPort = readField(json, "mixed-port", d.mixedPort);
    c.socksPort = readField(json, "socks-port", d.socksPort);
    c.port = readField(json, "port", d.port);
    c.redirPort = readField(json, "redir-port", d.redirPort);
    c.tproxyPort = readField(json, "tproxy-port", d.tproxyPort);
    c.mode = readField(json, "mode", d.mode);
    c.allowLan = readField(json, "allow-lan", d.allowLan);
    c.logLevel = readField(json, "log-level", d.logLevel);
    c.ipv6 = readField(json, "ipv6", d.ipv6);
    c.findProcessMode = findProcessModeFromJson(json);
    c.keepAliveInterval = readField(json, "keep-alive-interval", d.keepAliveInterval);
    c.unifiedDelay = readField(json, "unified-delay", d.unifiedDelay);
    c.tcpConcurrent = readField(json, "tcp-concurrent", d.tcpConcurrent);
    c.tun = readSection(json, "tun", d.tun, kTag);
    c.dns = readSection(json, "dns", d.dns, kTag);
    c.ntp = readSection(json, "ntp", d.ntp, kTag);
    c.sniffer = readSection(json, "sniffer", d.sniffer, kTag);
    c.tunnels = readField(json, "tunnels", d.tunnels);
    c.experimental = readSection(json, "experimental", d.experimental, kTag);
    c.geoXUrl = readSection(json, "geox-url", d.geoXUrl, kTag);
    c.geodataLoader = readField(json, "geodata-loader", d.geodataLoader);
    c.proxyGroups = readField(json, "proxy-groups", d.proxyGroups);
    c.rule = readField(json, "rule", d.rule);
    c.globalUa = readOptional<QString>(json, "global-ua");
    c.externalController = readField(json, "external-controller", d.externalController);
    c.secret = readOptional<QString>(json, "secret");
    c.externalUiName = readOptional<QString>(json, "external-ui-name");
    c.externalUiUrl = readOptional<QString>(json, "external-ui-url");
    c.hosts = readField(json, "hosts", d.hosts);
    return c;
}

ClashConfig clashConfigWithAppDefaults(const Json &json, const AppDefaults &appDefaults)
{
    ClashConfig config = fromJson<ClashConfig>(json);
    if (isAbsent(json, "mixed-port"))
        config.mixedPort = appDefaults.mixedPort;
    if (isAbsent(json, "keep-alive-interval"))
        config.keepAliveInterval = appDefaults.keepAliveInterval;
    return config;
}

ClashConfig defaultClashConfig(const AppDefaults &appDefaults)
{
    ClashConfig config;
    config.mixedPort = appDefaults.mixedPort;
    config.keepAliveInterval = appDefaults.keepAliveInterval;
    return config;
}
