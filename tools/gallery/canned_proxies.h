#pragma once

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "models/group.h"
#include "models/profile.h"
#include "standalone_world.h"

#include <QString>

#include <vector>

// The proxies screen of the gallery over canned groups, written to the given world: a selector
// with nested groups, a URL test with a fixed pick, a fallback, a load balancer and enough
// groups for the tabs to overflow; delays of every kind. Picks are stored in the world's
// profile; tests are only recorded.
class CannedProxies {
public:
    explicit CannedProxies(StandaloneWorld &world)
    {
        AppStateCells &app = world.app;
        ConfigCells &config = world.config;
        const auto proxy = [](const char *name, const char *type) {
            return Proxy{QString::fromUtf8(name), QString::fromLatin1(type), std::nullopt};
        };
        const auto group = [](const char *name, GroupType type, ProxyList all,
                              std::optional<QString> now = std::nullopt) {
            Group g;
            g.name = QString::fromUtf8(name);
            g.type = type;
            g.all = std::move(all);
            g.now = std::move(now);
            g.hidden = false;
            return g;
        };
        ProxyList nodes{
            proxy("🇭🇰 香港 01", "Shadowsocks"),
            proxy("🇭🇰 香港 02 | IEPL", "Vmess"),
            proxy("🇯🇵 日本 01", "Trojan"),
            proxy("🇯🇵 Japan 02 Osaka with a rather long node name", "Trojan"),
            proxy("🇺🇸 United States 01", "Shadowsocks"),
            proxy("🇸🇬 Singapore 01", "Hysteria2"),
            proxy("DIRECT", "Direct"),
            // Two lines on a card, with the flag and the Chinese from their own fonts.
            proxy("🇭🇰 香港 03 | IPLC 专线 解锁流媒体 高速稳定", "Trojan"),
            // The same in two lines without emoji: a plain text on the same baselines.
            proxy("香港 04 | IPLC 专线 解锁流媒体 高速稳定", "Trojan"),
        };
        ProxyList main{proxy("Auto", "URLTest"), proxy("Streaming", "Fallback")};
        main.append(nodes);
        std::vector<Group> groups{
            group("Proxy", GroupType::Selector, main, QStringLiteral("Auto")),
            group("Auto", GroupType::URLTest, {nodes[0], nodes[2], nodes[4]},
                  QString::fromUtf8("🇯🇵 日本 01")),
            group("Streaming", GroupType::Fallback, {nodes[1], nodes[3], nodes[5]},
                  QString::fromUtf8("🇭🇰 香港 02 | IEPL")),
            group("Balance", GroupType::LoadBalance, {nodes[0], nodes[1]}),
        };
        for (const char *name :
             {"Netflix", "YouTube", "OpenAI", "Telegram", "Apple", "Microsoft", "Games", "Final"})
            groups.push_back(group(name, GroupType::Selector,
                                   {proxy("Proxy", "Selector"), nodes[0], nodes[2], nodes[6]}));
        app.groups()->setValue(groups);

        Profile profile;
        profile.id = QStringLiteral("demo");
        profile.label = QStringLiteral("Demo");
        profile.currentGroupName = QStringLiteral("Proxy");
        profile.selectedMap.insert(QStringLiteral("Streaming"),
                                   QString::fromUtf8("🇭🇰 香港 02 | IEPL"));
        config.profiles()->setValue({profile});
        config.currentProfileId()->setValue(profile.id);

        const QString url = config.appSetting()->value().testUrl;
        DelayMap delays;
        delays[url][nodes[0].name] = 86;
        delays[url][nodes[1].name] = 612;
        delays[url][nodes[2].name] = 0;
        delays[url][nodes[3].name] = -1;
        delays[url][nodes[4].name] = 245;
        app.delayDataSource()->setValue(delays);
    }
};
