#pragma once

#include "common/platform/launch_at_startup.h"

#include <QString>

// Launch at login on Linux desktops: "<id>.desktop" in the autostart folder.
class XdgAutostartEntry final : public LaunchAtStartup {
public:
    XdgAutostartEntry(QString autostartDir, QString id, QString appName, QString executablePath);

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

    QString filePath() const;
    QString content() const;

    // The executable as one argument of an Exec line: quoted, with the characters that
    // a desktop entry gives a meaning of their own escaped.
    static QString execValue(const QString &executablePath);

private:
    QString m_directory;
    QString m_id;
    QString m_appName;
    QString m_executablePath;
};
