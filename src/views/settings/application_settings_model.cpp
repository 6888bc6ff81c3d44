/*
 * Serves the page from two configuration cells: the application settings, whose boolean fields
 * back the switches, and the profile list, where all profiles with a URL share one update switch
 * and one interval. Getters read the cells at each call and fall back to defaults while there is
 * no source; setters then do nothing. A change is made on a copy that replaces the stored value as
 * a whole. The static functions work on whatever list they are given and touch no cell.
 */
#include "views/settings/application_settings_model.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "views/settings/settings_source.h"
#include "views/settings/settings_validators.h"

#include <chrono>
#include <limits>
#include <tuple>

namespace {
constexpr int kDefaultHours = 24;

// Decides which profiles the shared update settings read and change; one with an empty url is
// passed over everywhere.
bool isUrlProfile(const Profile &profile)
{
    return !profile.url.isEmpty();
}

// The application settings' switch fields by their names.
bool AppSettingProps::*switchField(const QString &field)
{
    // These names must agree with the `field` entries of switchRows(), because a name not found
    // here makes setSwitch() do nothing. autoCheckUpdate is the one name without a row there.
    static const std::pair<const char *, bool AppSettingProps::*> kFields[]{
        {"autoLaunch", &AppSettingProps::autoLaunch},
        {"silentLaunch", &AppSettingProps::silentLaunch},
        {"autoRun", &AppSettingProps::autoRun},
        {"isAnimateToPage", &AppSettingProps::isAnimateToPage},
        {"closeConnections", &AppSettingProps::closeConnections},
        {"onlyStatisticsProxy", &AppSettingProps::onlyStatisticsProxy},
        {"enableCrashReport", &AppSettingProps::enableCrashReport},
        {"autoCheckUpdate", &AppSettingProps::autoCheckUpdate},
    };
    for (const auto &[name, member] : kFields) {
        if (field == QLatin1String(name))
            return member;
    }
    return nullptr;
}
} // namespace

QList<StateCell *> ApplicationSettingsModel::watched(SettingsSource &source) const
{
    // The cells the properties are computed from; a property that reads another cell needs that
    // cell added here.
    return {source.config().appSetting(), source.config().profiles()};
}

const std::vector<Profile> &ApplicationSettingsModel::profiles() const
{
    // Static because the function returns a reference, and a local list would be gone by the time
    // the caller reads it.
    static const std::vector<Profile> kNone;
    return source() ? source()->config().profiles()->value() : kNone;
}

// Getter and member are given separately since their names can differ: animateTab() reads
// isAnimateToPage and crashReport() reads enableCrashReport. Without a source the value is that of
// a default-constructed AppSettingProps.
#define TAVRIX_APP_SETTING(getter, member)                                                         \
    bool ApplicationSettingsModel::getter() const                                                  \
    {                                                                                              \
        return source() ? source()->config().appSetting()->value().member                          \
                        : AppSettingProps{}.member;                                                \
    }
TAVRIX_APP_SETTING(autoLaunch, autoLaunch)
TAVRIX_APP_SETTING(silentLaunch, silentLaunch)
TAVRIX_APP_SETTING(autoRun, autoRun)
TAVRIX_APP_SETTING(animateTab, isAnimateToPage)
TAVRIX_APP_SETTING(closeConnections, closeConnections)
TAVRIX_APP_SETTING(onlyStatisticsProxy, onlyStatisticsProxy)
TAVRIX_APP_SETTING(crashReport, enableCrashReport)
TAVRIX_APP_SETTING(autoCheckUpdate, autoCheckUpdate)
#undef TAVRIX_APP_SETTING

QVariantList ApplicationSettingsModel::switchRows() const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    // The order here is the order of the rows. The first entry is the settings field that
    // setSwitch() looks up, not the name of the getter, which matters for isAnimateToPage and
    // enableCrashReport.
    const std::tuple<const char *, QString, QString, bool> rows[]{
        {"autoLaunch", texts.autoLaunch(), texts.autoLaunchDesc(), autoLaunch()},
        {"silentLaunch", texts.silentLaunch(), texts.silentLaunchDesc(), silentLaunch()},
        {"autoRun", texts.autoRun(), texts.autoRunDesc(), autoRun()},
        {"isAnimateToPage", texts.tabAnimation(), texts.tabAnimationDesc(), animateTab()},
        {"closeConnections", texts.autoCloseConnections(), texts.autoCloseConnectionsDesc(),
         closeConnections()},
        {"onlyStatisticsProxy", texts.onlyStatisticsProxy(), texts.onlyStatisticsProxyDesc(),
         onlyStatisticsProxy()},
        {"enableCrashReport", texts.enableCrashReport(), texts.enableCrashReportDesc(),
         crashReport()},
    };
    QVariantList out;
    for (const auto &[field, title, subtitle, value] : rows)
        out << QVariantMap{{QStringLiteral("field"), QString::fromLatin1(field)},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("subtitle"), subtitle},
                           {QStringLiteral("value"), value}};
    return out;
}

bool ApplicationSettingsModel::autoUpdate() const
{
    return autoUpdateValue(profiles());
}

QString ApplicationSettingsModel::intervalHours() const
{
    return QString::number(intervalHoursOf(profiles()));
}

QString ApplicationSettingsModel::intervalText() const
{
    return intervalHours() + QLatin1Char(' ') + AppLocalizations::instance().hours();
}

bool ApplicationSettingsModel::autoUpdateValue(const std::vector<Profile> &profiles)
{
    for (const Profile &profile : profiles) {
        // One URL profile that does not update itself turns the shared switch off: on, off, on
        // reads as false.
        if (isUrlProfile(profile) && !profile.autoUpdate)
            return false;
    }
    return true;
}

int ApplicationSettingsModel::intervalHoursOf(const std::vector<Profile> &profiles)
{
    for (const Profile &profile : profiles) {
        if (!isUrlProfile(profile))
            continue;
        // The cast drops the fraction, so 90 minutes read as 1 hour, while 45 minutes read as 0
        // and end up as the default of 24.
        const auto hours =
            std::chrono::duration_cast<std::chrono::hours>(profile.autoUpdateDuration);
        // The upper bound keeps the conversion to int from changing the number; a longer interval
        // also reads as the default.
        return hours.count() > 0 && hours.count() <= std::numeric_limits<int>::max()
                   ? static_cast<int>(hours.count())
                   : kDefaultHours;
    }
    return kDefaultHours;
}

// Changes its own copy, taken by value, so the stored list stays as it was until the caller sets
// the result.
std::vector<Profile> ApplicationSettingsModel::withAutoUpdate(std::vector<Profile> profiles,
                                                              bool on)
{
    for (Profile &profile : profiles) {
        if (isUrlProfile(profile)) {
            profile.autoUpdate = on;
            // Clears the updating mark of every URL profile, even one whose autoUpdate already had
            // this value.
            profile.isUpdating = false;
        }
    }
    return profiles;
}

std::vector<Profile> ApplicationSettingsModel::withIntervalHours(std::vector<Profile> profiles,
                                                                 int hours)
{
    for (Profile &profile : profiles) {
        if (isUrlProfile(profile)) {
            // Gives all URL profiles the same interval, after which the first one, the only one
            // intervalHoursOf() reads, speaks for the rest.
            profile.autoUpdateDuration = std::chrono::hours(hours);
            profile.isUpdating = false;
        }
    }
    return profiles;
}

void ApplicationSettingsModel::setSwitch(const QString &field, bool on)
{
    // A pointer to member lets one updater serve all the switches; it is null for an unknown name
    // and must be checked before use.
    bool AppSettingProps::*member = switchField(field);
    if (!source() || !member)
        return;
    CellOperations::updateAppSetting(*source()->config().appSetting(),
                                     [member, on](const AppSettingProps &props) {
                                         // Starts from the settings handed to the updater, so the
                                         // other fields keep their values.
                                         AppSettingProps next = props;
                                         next.*member = on;
                                         return next;
                                     });
    // The notice follows the write and comes for switching off as well as on.
    if (member == &AppSettingProps::enableCrashReport)
        source()->notify(AppLocalizations::instance().restartTip());
}

void ApplicationSettingsModel::setAutoUpdate(bool on)
{
    if (source())
        source()->config().profiles()->setValue(withAutoUpdate(profiles(), on));
}

void ApplicationSettingsModel::setIntervalHours(const QString &hours)
{
    const std::optional<int> value = parseWholeNumber(hours);
    // Text that is no whole number, or a number below 1, leaves the profiles untouched; a stored 0
    // would be shown as 24 by intervalHoursOf().
    if (source() && value && *value >= 1)
        source()->config().profiles()->setValue(withIntervalHours(profiles(), *value));
}
