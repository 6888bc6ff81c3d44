/*
 * Reads and writes the user's core overrides under the core's own key names, and fills two values
 * from the application defaults. The field table drives the decode, with a special rule for the
 * process-finding mode. The functions below it then look at the source JSON again to see whether
 * the mixed port and the keep-alive interval were really there. With no stored object at all, the
 * default record is built directly.
 */
#include "models/clash_config.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// Any value that names no member, of whatever kind, reads as `always`, not as the default.
struct FindProcess : record::Plain {
    static void read(record::JsonValue v, FindProcessMode &out, const record::Field &,
                     const record::Table &)
    {
        // Assigned first so that a value of another kind and a text that matches no mode both end
        // up here; only a recognised name replaces it.
        out = FindProcessMode::always;
        if (v.isString()) {
            if (auto mode = enumTryFromStored<FindProcessMode>(v.string()))
                out = *mode;
        }
    }
};
} // namespace

constexpr record::Field kClashConfigFields[] = {
    TAVRIX_FIELD(ClashConfig, mixedPort, "mixed-port"),
    TAVRIX_FIELD(ClashConfig, socksPort, "socks-port"),
    TAVRIX_FIELD(ClashConfig, port, "port"),
    TAVRIX_FIELD(ClashConfig, redirPort, "redir-port"),
    TAVRIX_FIELD(ClashConfig, tproxyPort, "tproxy-port"),
    TAVRIX_FIELD(ClashConfig, mode, "mode"),
    TAVRIX_FIELD(ClashConfig, allowLan, "allow-lan"),
    TAVRIX_FIELD(ClashConfig, logLevel, "log-level"),
    TAVRIX_FIELD(ClashConfig, ipv6, "ipv6"),
    TAVRIX_FIELD(ClashConfig, findProcessMode, "find-process-mode", FindProcess),
    TAVRIX_FIELD(ClashConfig, keepAliveInterval, "keep-alive-interval"),
    TAVRIX_FIELD(ClashConfig, unifiedDelay, "unified-delay"),
    TAVRIX_FIELD(ClashConfig, tcpConcurrent, "tcp-concurrent"),
    TAVRIX_FIELD(ClashConfig, tun, "tun", rules::Section),
    TAVRIX_FIELD(ClashConfig, dns, "dns", rules::Section),
    TAVRIX_FIELD(ClashConfig, ntp, "ntp", rules::Section),
    TAVRIX_FIELD(ClashConfig, sniffer, "sniffer", rules::Section),
    TAVRIX_FIELD(ClashConfig, tunnels, "tunnels"),
    TAVRIX_FIELD(ClashConfig, experimental, "experimental", rules::Section),
    TAVRIX_FIELD(ClashConfig, geoXUrl, "geox-url", rules::Section),
    TAVRIX_FIELD(ClashConfig, geodataLoader, "geodata-loader"),
    TAVRIX_FIELD(ClashConfig, proxyGroups, "proxy-groups"),
    TAVRIX_FIELD(ClashConfig, rule, "rule"),
    TAVRIX_FIELD(ClashConfig, globalUa, "global-ua"),
    TAVRIX_FIELD(ClashConfig, externalController, "external-controller"),
    TAVRIX_FIELD(ClashConfig, secret, "secret", rules::Hidden),
    TAVRIX_FIELD(ClashConfig, externalUiName, "external-ui-name"),
    TAVRIX_FIELD(ClashConfig, externalUiUrl, "external-ui-url"),
    TAVRIX_FIELD(ClashConfig, hosts, "hosts"),
};
constexpr record::Table kClashConfigTable{"ClashConfig", kClashConfigFields, nullptr,
                                          "[ClashConfig]"};

TAVRIX_RECORD_DEFINE(ClashConfig, kClashConfigTable)

ClashConfig clashConfigWithAppDefaults(record::JsonValue json, const AppDefaults &appDefaults)
{
    ClashConfig config;
    // The decode comes first, because the defaults below are laid over its result.
    readJson(json, config);
    // The test asks the JSON and not the decoded number, since a stored 7888 looks the same as the
    // constant used for a missing key. With an application default of 7890, {} gives 7890, while
    // {"mixed-port": 7888} keeps 7888.
    if (!json.find("mixed-port").present())
        config.mixedPort = appDefaults.mixedPort;
    if (!json.find("keep-alive-interval").present())
        config.keepAliveInterval = appDefaults.keepAliveInterval;
    return config;
}

ClashConfig clashConfigWithAppDefaults(const Json &json, const AppDefaults &appDefaults)
{
    return clashConfigWithAppDefaults(record::JsonValue(json), appDefaults);
}

ClashConfig defaultClashConfig(const AppDefaults &appDefaults)
{
    // Every other member keeps its initialiser from the struct.
    ClashConfig config;
    config.mixedPort = appDefaults.mixedPort;
    config.keepAliveInterval = appDefaults.keepAliveInterval;
    return config;
}
