#include "models/app_setting_props.h"

#include "models/record_string.h"
#include "models/section_reader.h"

#include <algorithm>

std::vector<DashboardWidget> defaultDashboardWidgets()
{
    using W = DashboardWidget;
    return {W::planInfo,     W::nodeSelection, W::systemProxyButton, W::tunButton, W::startButton,
            W::outboundMode, W::trafficUsage,  W::networkDetection,  W::intranetIp};
}

namespace {
std::vector<DashboardWidget> migrateDashboardWidgets(std::vector<DashboardWidget> widgets)
{
    using W = DashboardWidget;
    std::erase_if(widgets, [](W w) { return w == W::networkSpeedSmall || w == W::outboundModeV2; });
    const auto has = [&](W w) {
        return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
    };
    if (has(W::planInfo))
        return widgets;
    std::vector<W> inserted{W::planInfo};
    if (!has(W::nodeSelection))
        inserted.push_back(W::nodeSelection);
    auto at = std::find(widgets.begin(), widgets.end(), W::networkSpeed);
    if (at != widgets.end())
        at = widgets.erase(at);
    else
        at = widgets.begin();
    widgets.insert(at, inserted.begin(), inserted.end());
    return widgets;
}
} // namespace

std::vector<DashboardWidget> dashboardWidgetsSafeFormJson(const Json &json)
{
    if (json.is_null())
        return migrateDashboardWidgets(defaultDashboardWidgets());
    try {
        return migrateDashboardWidgets(
            json_fields::Codec<std::vector<DashboardWidget>>::read(json));
    } catch (const std::exception &error) {
        warnSectionFallback("[Config]", "dashboardWidgets", error);
        return defaultDashboardWidgets();
    }
}

QString AppSettingProps::toString() const
{
    return RecordString("AppSettingProps")
        .field("locale", locale)
        .field("dashboardWidgets", dashboardWidgets)
        .field("onlyStatisticsProxy", onlyStatisticsProxy)
        .field("autoLaunch", autoLaunch)
        .field("silentLaunch", silentLaunch)
        .field("smartDelayLaunch", smartDelayLaunch)
        .field("autoRun", autoRun)
        .field("openLogs", openLogs)
        .field("closeConnections", closeConnections)
        .field("testUrl", testUrl)
        .field("isAnimateToPage", isAnimateToPage)
        .field("enableNavBarHapticFeedback", enableNavBarHapticFeedback)
        .field("enableCrashReport", enableCrashReport)
        .field("autoCheckUpdate", autoCheckUpdate)
        .field("showLabel", showLabel)
        .field("disclaimerAccepted", disclaimerAccepted)
        .field("minimizeOnExit", minimizeOnExit)
        .field("hidden", hidden)
        .field("developerMode", developerMode)
        .field("enableHighRefreshRate", enableHighRefreshRate)
        .field("enableRemoteHostsMapping", enableRemoteHostsMapping)
        .field("recoveryStrategy", recoveryStrategy)
        .str();
}

Json toJson(const AppSettingProps &p)
{
    return JsonObjectWriter(22)
        .field("locale", writeValue(p.locale))
        .field("dashboardWidgets", writeValue(p.dashboardWidgets))
        .field("onlyStatisticsProxy", p.onlyStatisticsProxy)
        .field("autoLaunch", p.autoLaunch)
        .field("silentLaunch", p.silentLaunch)
        .field("smartDelayLaunch", p.smartDelayLaunch)
        .field("autoRun", p.autoRun)
        .field("openLogs", p.openLogs)
        .field("closeConnections", p.closeConnections)
        .field("testUrl", writeValue(p.testUrl))
        .field("isAnimateToPage", p.isAnimateToPage)
        .field("enableNavBarHapticFeedback", p.enableNavBarHapticFeedback)
        .field("enableCrashReport", p.enableCrashReport)
        .field("autoCheckUpdate", p.autoCheckUpdate)
        .field("showLabel", p.showLabel)
        .field("disclaimerAccepted", p.disclaimerAccepted)
        .field("minimizeOnExit", p.minimizeOnExit)
        .field("hidden", p.hidden)
        .field("developerMode", p.developerMode)
        .field("enableHighRefreshRate", p.enableHighRefreshRate)
        .field("enableRemoteHostsMapping", p.enableRemoteHostsMapping)
        .field("recoveryStrategy", writeValue(p.recoveryStrategy))
        .take();
}

template <> AppSettingProps fromJson<AppSettingProps>(const Json &json)
{
    requireObject(json);
    const AppSettingProps d;
    AppSettingProps p;
    p.locale = readOptional<QString>(json, "locale");
    if (const auto it = json.find("dashboardWidgets"); it != json.end() && !it->is_null()) {
        if (!it->is_array())
            json_fields::typeError("List<dynamic>", *it);
        p.dashboardWidgets = dashboardWidgetsSafeFormJson(*it);
    }
    p.onlyStatisticsProxy = readField(json, "onlyStatisticsProxy", d.onlyStatisticsProxy);
    p.autoLaunch = readField(json, "autoLaunch", d.autoLaunch);
    p.silentLaunch = readField(json, "silentLaunch", d.silentLaunch);
    p.smartDelayLaunch = readField(json, "smartDelayLaunch", d.smartDelayLaunch);
    p.autoRun = readField(json, "autoRun", d.autoRun);
    p.openLogs = readField(json, "openLogs", d.openLogs);
    p.closeConnections = readField(json, "closeConnections", d.closeConnections);
    p.testUrl = readField(json, "testUrl", d.testUrl);
    p.isAnimateToPage = readField(json, "isAnimateToPage", d.isAnimateToPage);
    p.enableNavBarHapticFeedback =
        readField(json, "enableNavBarHapticFeedback", d.enableNavBarHapticFeedback);
    p.enableCrashReport = readField(json, "enableCrashReport", d.enableCrashReport);
    p.autoCheckUpdate = readField(json, "autoCheckUpdate", d.autoCheckUpdate);
    p.showLabel = readField(json, "showLabel", d.showLabel);
    p.disclaimerAccepted = readField(json, "disclaimerAccepted", d.disclaimerAccepted);
    p.minimizeOnExit = readField(json, "minimizeOnExit", d.minimizeOnExit);
    p.hidden = readField(json, "hidden", d.hidden);
    p.developerMode = readField(json, "developerMode", d.developerMode);
    p.enableHighRefreshRate = readField(json, "enableHighRefreshRate", d.enableHighRefreshRate);
    p.enableRemoteHostsMapping =
        readField(json, "enableRemoteHostsMapping", d.enableRemoteHostsMapping);
    p.recoveryStrategy = readField(json, "recoveryStrategy", d.recoveryStrategy);
    return p;
}

AppSettingProps AppSettingProps::safeFromJson(const Json &json)
{
    AppSettingProps props = json.is_null() ? AppSettingProps() : fromJson<AppSettingProps>(json);
    props.openLogs = true;
    props.minimizeOnExit = true;
    return props;
}
