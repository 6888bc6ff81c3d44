#pragma once

#include "enum/enums.h"
#include "models/app_defaults.h"
#include "models/dns.h"
#include "models/experimental.h"
#include "models/geox_url.h"
#include "models/ntp.h"
#include "models/ordered_map.h"
#include "models/proxy_group.h"
#include "models/record/record_header.h"
#include "models/sniffer.h"
#include "models/tun.h"
#include "models/tunnel_entry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The user's overrides of the core's configuration, laid over every profile. JSON keys are
// the core's kebab-case keys. A default-built value is the constant default record (mixed
// port 7888, keep-alive 30); defaultClashConfig() follows the application defaults.
struct ClashConfig {
    int mixedPort = 7888;
    int socksPort = 0;
    int port = 0;
    int redirPort = 0;
    int tproxyPort = 0;
    Mode mode = Mode::rule;
    bool allowLan = false;
    LogLevel logLevel = LogLevel::error;
    bool ipv6 = false;
    FindProcessMode findProcessMode = FindProcessMode::off;
    int keepAliveInterval = 30;
    bool unifiedDelay = true;
    bool tcpConcurrent = true;
    Tun tun;
    Dns dns;
    Ntp ntp;
    Sniffer sniffer;
    std::vector<TunnelEntry> tunnels;
    Experimental experimental;
    GeoXUrl geoXUrl;
    GeodataLoader geodataLoader = GeodataLoader::memconservative;
    std::vector<ProxyGroup> proxyGroups;
    QStringList rule;
    std::optional<QString> globalUa;
    ExternalControllerStatus externalController = ExternalControllerStatus::close;
    std::optional<QString> secret;
    std::optional<QString> externalUiName;
    std::optional<QString> externalUiUrl;
    OrderedMap<QString> hosts;

    bool operator==(const ClashConfig &) const = default;
    // The string form names the secret's presence only.
    QString toString() const;
};

TAVRIX_RECORD_JSON(ClashConfig);
// fromJson reads with 7888 and 30 for a missing mixed port and keep-alive interval. Only the six
// sections (tun, dns, ntp, sniffer, experimental, geox-url) fall back to their defaults
// when unreadable; every other failure fails the whole read.

// Reads a stored object; a missing or null "mixed-port" / "keep-alive-interval" takes the
// application default. A value that is present is never replaced.
ClashConfig clashConfigWithAppDefaults(const Json &json, const AppDefaults &appDefaults = {});
ClashConfig clashConfigWithAppDefaults(record::JsonValue json, const AppDefaults &appDefaults);
// The default record with the application's mixed port and keep-alive interval.
ClashConfig defaultClashConfig(const AppDefaults &appDefaults = {});
