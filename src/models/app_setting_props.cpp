/*
 * Reads and writes the application's behaviour settings and brings stored dashboard card lists up
 * to date. The field table sends the card list through its own rule, which accepts arrays and
 * hands them to the same tolerant reader that the public card-list function uses. That reader
 * decodes the cards, then migrates them, and falls back to the default cards on an error. Reading
 * through safeFromJson also forces two flags on after the decode.
 */
#include "models/app_setting_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

#include <algorithm>

std::vector<DashboardWidget> defaultDashboardWidgets()
{
    using W = DashboardWidget;
    return {W::planInfo,     W::nodeSelection, W::systemProxyButton, W::tunButton, W::startButton,
            W::outboundMode, W::trafficUsage,  W::networkDetection,  W::intranetIp};
}

namespace {
// Works on its own copy and returns it. For example, [networkSpeed, tunButton] becomes [planInfo,
// nodeSelection, tunButton], while [tunButton, nodeSelection] becomes [planInfo, tunButton,
// nodeSelection].
std::vector<DashboardWidget> migrateDashboardWidgets(std::vector<DashboardWidget> widgets)
{
    using W = DashboardWidget;
    // This runs before any iterator is taken, because erasing elements would invalidate it.
    std::erase_if(widgets, [](W w) { return w == W::networkSpeedSmall || w == W::outboundModeV2; });
    const auto has = [&](W w) {
        return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
    };
    // A plan card marks the list as already migrated, so a second pass changes nothing and a
    // networkSpeed card in such a list stays.
    if (has(W::planInfo))
        return widgets;
    std::vector<W> inserted{W::planInfo};
    if (!has(W::nodeSelection))
        inserted.push_back(W::nodeSelection);
    // Erasing returns the position after the removed card, which is where the new cards must go;
    // without a networkSpeed card they go to the front.
    auto at = std::find(widgets.begin(), widgets.end(), W::networkSpeed);
    if (at != widgets.end())
        at = widgets.erase(at);
    else
        at = widgets.begin();
    widgets.insert(at, inserted.begin(), inserted.end());
    return widgets;
}
} // namespace

namespace {
std::vector<DashboardWidget> dashboardWidgetsSafe(record::JsonValue json)
{
    if (!json.present())
        return migrateDashboardWidgets(defaultDashboardWidgets());
    try {
        std::vector<DashboardWidget> widgets;
        record::Codec<std::vector<DashboardWidget>>::read(json, widgets);
        return migrateDashboardWidgets(std::move(widgets));
    } catch (const std::exception &error) {
        // The default list already holds planInfo, so it is returned without a migration.
        warnSectionFallback("[Config]", std::string_view("dashboardWidgets"), error);
        return defaultDashboardWidgets();
    }
}

// A list is read safely: anything unreadable inside gives the default cards.
struct DashboardWidgets : record::Plain {
    static void read(record::JsonValue v, std::vector<DashboardWidget> &out, const record::Field &,
                     const record::Table &)
    {
        // A value that is not an array is reported as a type error here, before the fallback to
        // the default cards can apply.
        if (!v.isArray())
            record::typeError("List<dynamic>", v);
        out = dashboardWidgetsSafe(v);
    }
};
} // namespace

std::vector<DashboardWidget> dashboardWidgetsSafeFormJson(const Json &json)
{
    return dashboardWidgetsSafe(record::JsonValue(json));
}

constexpr record::Field kAppSettingPropsFields[] = {
    TAVRIX_FIELD(AppSettingProps, locale, "locale"),
    TAVRIX_FIELD(AppSettingProps, dashboardWidgets, "dashboardWidgets", DashboardWidgets),
    TAVRIX_FIELD(AppSettingProps, onlyStatisticsProxy, "onlyStatisticsProxy"),
    TAVRIX_FIELD(AppSettingProps, autoLaunch, "autoLaunch"),
    TAVRIX_FIELD(AppSettingProps, silentLaunch, "silentLaunch"),
    TAVRIX_FIELD(AppSettingProps, smartDelayLaunch, "smartDelayLaunch"),
    TAVRIX_FIELD(AppSettingProps, autoRun, "autoRun"),
    TAVRIX_FIELD(AppSettingProps, openLogs, "openLogs"),
    TAVRIX_FIELD(AppSettingProps, closeConnections, "closeConnections"),
    TAVRIX_FIELD(AppSettingProps, testUrl, "testUrl"),
    TAVRIX_FIELD(AppSettingProps, isAnimateToPage, "isAnimateToPage"),
    TAVRIX_FIELD(AppSettingProps, enableNavBarHapticFeedback, "enableNavBarHapticFeedback"),
    TAVRIX_FIELD(AppSettingProps, enableCrashReport, "enableCrashReport"),
    TAVRIX_FIELD(AppSettingProps, autoCheckUpdate, "autoCheckUpdate"),
    TAVRIX_FIELD(AppSettingProps, showLabel, "showLabel"),
    TAVRIX_FIELD(AppSettingProps, disclaimerAccepted, "disclaimerAccepted"),
    TAVRIX_FIELD(AppSettingProps, minimizeOnExit, "minimizeOnExit"),
    TAVRIX_FIELD(AppSettingProps, hidden, "hidden"),
    TAVRIX_FIELD(AppSettingProps, developerMode, "developerMode"),
    TAVRIX_FIELD(AppSettingProps, enableHighRefreshRate, "enableHighRefreshRate"),
    TAVRIX_FIELD(AppSettingProps, enableRemoteHostsMapping, "enableRemoteHostsMapping"),
    TAVRIX_FIELD(AppSettingProps, recoveryStrategy, "recoveryStrategy"),
};
constexpr record::Table kAppSettingPropsTable{"AppSettingProps", kAppSettingPropsFields};

TAVRIX_RECORD_DEFINE(AppSettingProps, kAppSettingPropsTable)

AppSettingProps AppSettingProps::safeFromJson(const Json &json)
{
    AppSettingProps props = json.is_null() ? AppSettingProps() : fromJson<AppSettingProps>(json);
    // Both flags are set after the decode so that a stored false cannot win. The AppSetting rule
    // in config.cpp sets the same two, so keep them in step.
    props.openLogs = true;
    props.minimizeOnExit = true;
    return props;
}
