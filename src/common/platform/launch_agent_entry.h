#pragma once

#include "common/platform/launch_at_startup.h"

#include <QString>

// Launch at login on macOS: "<label>.plist" in ~/Library/LaunchAgents that runs the
// executable when the user logs in.
class LaunchAgentEntry final : public LaunchAtStartup {
public:
    LaunchAgentEntry(QString launchAgentsDir, QString label, QString executablePath);

    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

    QString filePath() const;
    QString content() const;

private:
    QString m_directory;
    QString m_label;
    QString m_executablePath;
};
