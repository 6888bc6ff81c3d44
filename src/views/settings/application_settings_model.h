#pragma once

#include "models/profile.h"
#include "views/settings/settings_page_model.h"

#include <QString>
#include <QVariantList>

#include <vector>

// The application settings page: launch, run-time behaviour and the automatic update of the
// URL profiles (one switch and one interval for all of them). Each switch writes its one
// field of the application settings; the two profile rows change every URL profile and
// leave file profiles alone.
class ApplicationSettingsModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    // The first seven rows, switches of the application settings, each
    // { field, title, subtitle, value }.
    Q_PROPERTY(QVariantList switchRows READ switchRows NOTIFY changed)
    Q_PROPERTY(bool autoLaunch READ autoLaunch NOTIFY changed)
    Q_PROPERTY(bool silentLaunch READ silentLaunch NOTIFY changed)
    Q_PROPERTY(bool autoRun READ autoRun NOTIFY changed)
    Q_PROPERTY(bool animateTab READ animateTab NOTIFY changed)
    Q_PROPERTY(bool closeConnections READ closeConnections NOTIFY changed)
    Q_PROPERTY(bool onlyStatisticsProxy READ onlyStatisticsProxy NOTIFY changed)
    Q_PROPERTY(bool crashReport READ crashReport NOTIFY changed)
    Q_PROPERTY(bool autoUpdate READ autoUpdate NOTIFY changed)
    Q_PROPERTY(QString intervalHours READ intervalHours NOTIFY changed)
    Q_PROPERTY(QString intervalText READ intervalText NOTIFY changed)
    Q_PROPERTY(bool autoCheckUpdate READ autoCheckUpdate NOTIFY changed)

public:
    using SettingsPageModel::SettingsPageModel;

    QVariantList switchRows() const;
    bool autoLaunch() const;
    bool silentLaunch() const;
    bool autoRun() const;
    bool animateTab() const;
    bool closeConnections() const;
    bool onlyStatisticsProxy() const;
    bool crashReport() const;
    bool autoUpdate() const;
    QString intervalHours() const;
    QString intervalText() const;
    bool autoCheckUpdate() const;

    // On when there is no URL profile or every one updates itself.
    static bool autoUpdateValue(const std::vector<Profile> &profiles);
    // The first URL profile's interval in whole hours; 24 without one or below one hour.
    static int intervalHoursOf(const std::vector<Profile> &profiles);
    static std::vector<Profile> withAutoUpdate(std::vector<Profile> profiles, bool on);
    static std::vector<Profile> withIntervalHours(std::vector<Profile> profiles, int hours);

    // Fields: "autoLaunch", "silentLaunch", "autoRun", "isAnimateToPage", "closeConnections",
    // "onlyStatisticsProxy", "enableCrashReport", "autoCheckUpdate". The crash report switch
    // tells that a restart is needed.
    Q_INVOKABLE void setSwitch(const QString &field, bool on);
    Q_INVOKABLE void setAutoUpdate(bool on);
    // A text the interval dialog accepted.
    Q_INVOKABLE void setIntervalHours(const QString &hours);

protected:
    QList<StateCell *> watched(SettingsSource &source) const override;

private:
    const std::vector<Profile> &profiles() const;
};
