#pragma once

#include "common/platform/launch_at_startup.h"

#include <QString>

// Launch at login on Linux desktops: "<id>.desktop" in the autostart folder. Registering also
// installs the application for the desktop's launcher, where one is given: the same entry in
// the applications folder and the icon as "hicolor/256x256/apps/<id>.png" in the icons folder,
// both named by the entry's "Icon=<id>". Unregistering takes only the autostart entry away.
// The installed icon is the light image while the light icon is chosen (setLightIcon).
class XdgAutostartEntry final : public LaunchAtStartup {
public:
    struct Launcher {
        // "applications" and "icons" in the user's data folder; empty: nothing installed.
        QString applicationsDir;
        QString iconsDir;
        // The 256-pixel PNG images installed as the icon: the regular one and the light one.
        QString iconSource;
        QString lightIconSource;
    };

    XdgAutostartEntry(QString autostartDir, QString id, QString appName, QString executablePath,
                      Launcher launcher = {});

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    void setLightIcon(bool light) override;

    QString filePath() const;
    QString content() const;
    QString launcherEntryPath() const;
    QString iconPath() const;

    // The executable as one argument of an Exec line: quoted, with the characters that
    // a desktop entry gives a meaning of their own escaped.
    static QString execValue(const QString &executablePath);

private:
    void installIcon() const;

    QString m_directory;
    QString m_id;
    QString m_appName;
    QString m_executablePath;
    Launcher m_launcher;
    bool m_lightIcon = false;
};
