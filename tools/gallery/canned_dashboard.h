#pragma once

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "models/profile.h"
#include "standalone_dashboard.h"
#include "standalone_world.h"
#include "views/dashboard/plan_panel.h"

#include <QDateTime>

#include <cmath>

// The panel of the gallery's plan card: a logged-in user whose plan ends in three weeks.
class CannedPlanPanel : public PlanPanel {
public:
    QCoro::Task<std::optional<QString>> token() override
    {
        co_return std::optional<QString>(QStringLiteral("demo"));
    }
    QCoro::Task<SubscribeData> subscription() override
    {
        SubscribeData data;
        Plan plan;
        plan.id = 1;
        plan.name = QStringLiteral("Pro 100 GB");
        plan.resetPrice = 500;
        data.plan = plan;
        data.transferEnable = INT64_C(100) * 1024 * 1024 * 1024;
        data.u = INT64_C(3) * 1024 * 1024 * 1024;
        data.d = INT64_C(38) * 1024 * 1024 * 1024;
        data.expiredAt = QDateTime::currentSecsSinceEpoch() + qint64{21} * 86400;
        data.resetDay = 1;
        co_return data;
    }
};

// The dashboard of the gallery, written to the given world: a proxy running for a while with
// traffic samples and totals, a detected address, and the cards of a fresh configuration with
// the speed card first. Buttons change nothing outside the world. The core settings pages
// reached from the cards stand on the world's screen context.
class CannedDashboard {
public:
    // The world must outlive this.
    explicit CannedDashboard(StandaloneWorld &world)
        : dashboard(world.context)
    {
        AppStateCells &app = world.app;
        ConfigCells &config = world.config;
        app.init()->setValue(true);
        Profile profile;
        profile.id = QStringLiteral("demo");
        profile.label = QStringLiteral("Demo");
        config.profiles()->setValue({profile});
        AppSettingProps settings = config.appSetting()->value();
        settings.dashboardWidgets.insert(settings.dashboardWidgets.begin(),
                                         DashboardWidget::networkSpeed);
        settings.dashboardWidgets.push_back(DashboardWidget::dnsOverride);
        settings.dashboardWidgets.push_back(DashboardWidget::wakelockSwitch);
        config.appSetting()->setValue(settings);
        ClashConfig patch = config.patchClashConfig()->value();
        patch.tunnels = {TunnelEntry{QStringLiteral("t1"),
                                     QStringList{QStringLiteral("tcp"), QStringLiteral("udp")},
                                     QStringLiteral("127.0.0.1:6553"),
                                     QStringLiteral("114.114.114.114:53"), std::nullopt},
                         TunnelEntry{QStringLiteral("t2"), std::nullopt,
                                     QStringLiteral("127.0.0.1:8022"),
                                     QStringLiteral("10.0.0.5:22"), QStringLiteral("Proxy")}};
        config.patchClashConfig()->setValue(patch);
        app.runTime()->setValue(INT64_C(5025000));
        for (int i = 0; i < 30; ++i) {
            const double wave = std::sin(i / 3.0) * 0.5 + 0.6;
            CellOperations::append(*app.traffics(),
                                   Traffic(static_cast<std::int64_t>(wave * 40000),
                                           static_cast<std::int64_t>(wave * 900000 + i * 9000)));
        }
        app.totalTraffic()->setValue(Traffic(INT64_C(48234496), INT64_C(912680550)));
        dashboard.detection.setState(
            {.isLoading = false,
             .ipInfo = IpInfo{QStringLiteral("203.0.113.42"), QStringLiteral("JP")},
             .errorMessage = {}});
        PlanPanel::setProcessInstance(&planPanel);
        Group proxy;
        proxy.name = QStringLiteral("Proxy");
        proxy.now = QString::fromUtf8("🇯🇵 日本 01");
        proxy.hidden = false;
        app.groups()->setValue({proxy});
    }
    ~CannedDashboard() { PlanPanel::setProcessInstance(nullptr); }
    CannedDashboard(const CannedDashboard &) = delete;
    CannedDashboard &operator=(const CannedDashboard &) = delete;

private:
    StandaloneDashboard dashboard;
    CannedPlanPanel planPanel;
};
