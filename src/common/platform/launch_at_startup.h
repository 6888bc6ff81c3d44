#pragma once

#include <memory>

class QString;

// The operating system's launch-at-login setting for this application.
class LaunchAtStartup {
public:
    virtual ~LaunchAtStartup() = default;

    virtual bool isEnabled() const = 0;
    // Throws std::runtime_error when the setting cannot be changed.
    virtual void setEnabled(bool enabled) = 0;
    // Whether the desktop's launcher shows the light variant of the application's icon, where
    // the registration installs one; an icon installed already is replaced at once.
    virtual void setLightIcon(bool light) { static_cast<void>(light); }

    // A LaunchAgent property list on macOS, an XDG autostart entry elsewhere, both in
    // the user's standard folder.
    static std::unique_ptr<LaunchAtStartup> platformDefault(const QString &appName,
                                                            const QString &executablePath);
};
