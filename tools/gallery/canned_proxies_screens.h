#pragma once

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "models/external_provider.h"
#include "standalone_world.h"

#include <QDateTime>

#include <vector>

// Canned state for the gallery's providers sheet, proxies settings and status cards, written to
// the given world: providers of both kinds (one refreshing, one with a subscription), two icon
// patterns and a core using 45 MB. Nothing reaches a core.
class CannedProxiesScreens {
public:
    explicit CannedProxiesScreens(StandaloneWorld &world)
    {
        ConfigCells &config = world.config;
        const QDateTime now = QDateTime::currentDateTime();
        const auto provider = [&now](const char *name, const char *type, const char *vehicle,
                                     int count, qint64 secondsAgo) {
            ExternalProvider entry;
            entry.name = QString::fromUtf8(name);
            entry.type = QString::fromLatin1(type);
            entry.vehicleType = QString::fromLatin1(vehicle);
            entry.count = count;
            entry.path = QStringLiteral("providers/") + entry.name + QStringLiteral(".yaml");
            entry.updateAt = now.addSecs(-secondsAgo);
            return entry;
        };
        ExternalProvider airport = provider("Airport 机场", "Proxy", "HTTP", 48, qint64{3} * 3600);
        airport.subscriptionInfo =
            SubscriptionInfo{.upload = 3LL << 30, .download = 21LL << 30, .total = 100LL << 30};
        ExternalProvider backup = provider("Backup", "Proxy", "HTTP", 12, qint64{2} * 86400);
        backup.isUpdating = true;
        world.app.providers()->setValue(
            {airport, backup, provider("Local nodes", "Proxy", "File", 3, 40),
             provider("reject-list", "Rule", "HTTP", 1520, qint64{6} * 3600),
             provider("private-lan", "Rule", "File", 18, qint64{9} * 86400)});

        // The tab layout stays: the proxies screen shows its tabs.
        ProxiesStyle style = config.proxiesStyleSetting()->value();
        style.iconMap.insert(QStringLiteral("^HK"), QStringLiteral("https://example.net/hk.png"));
        style.iconMap.insert(QStringLiteral("Netflix|Video"),
                             QStringLiteral("https://example.net/icons/video.svg"));
        config.proxiesStyleSetting()->setValue(style);
        config.nodeExcludeFilter()->setValue(QStringLiteral("Expire|剩余流量"));

        world.cannedCore.memory = 45LL * 1024 * 1024;
    }
};
