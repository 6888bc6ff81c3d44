#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>

#include <optional>
#include <vector>

// The cards of a new dashboard, in display order.
std::vector<DashboardWidget> defaultDashboardWidgets();

// The application's behaviour settings (`Config.appSetting`).
struct AppSettingProps {
    std::optional<QString> locale;
    std::vector<DashboardWidget> dashboardWidgets = defaultDashboardWidgets();
    bool onlyStatisticsProxy = false;
    bool autoLaunch = false;
    bool silentLaunch = false;
    bool smartDelayLaunch = true;
    bool autoRun = false;
    bool openLogs = true;
    bool closeConnections = true;
    QString testUrl = QStringLiteral("https://www.gstatic.com/generate_204");
    bool isAnimateToPage = true;
    bool enableNavBarHapticFeedback = false;
    bool enableCrashReport = false;
    bool autoCheckUpdate = true;
    bool showLabel = false;
    bool disclaimerAccepted = false;
    bool minimizeOnExit = true;
    bool hidden = false;
    bool developerMode = false;
    bool enableHighRefreshRate = false;
    bool enableRemoteHostsMapping = false;
    RecoveryStrategy recoveryStrategy = RecoveryStrategy::compatible;

    bool operator==(const AppSettingProps &) const = default;
    QString toString() const;

    // What every stored configuration is read with: null gives the default record, and the
    // result always has `openLogs` and `minimizeOnExit` on. Other failures pass on.
    static AppSettingProps safeFromJson(const Json &json);
};

TAVRIX_RECORD_JSON(AppSettingProps);

// Reads a stored card list; null stands for the default list. Never fails: an unreadable
// list gives the default list. Retired cards are dropped, and a list from before the plan
// and node cards gets them in place of its first network-speed card (or in front), each
// only when it is not there already.
std::vector<DashboardWidget> dashboardWidgetsSafeFormJson(const Json &json);
