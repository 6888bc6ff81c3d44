#pragma once

#include "plugins/platform_channel.h"

#include <QString>

// The desktop's native half of the "app" channel. The launcher icon is the application's
// window and Dock icon: "setLauncherIcon" switches it to the light or the regular icon image
// and answers whether that image exists. Package icons and start tips belong to the mobile
// build: they answer nothing here.
class DesktopAppChannel {
public:
    struct IconPaths {
        QString regular;
        QString light;
    };

    // The logo and its light variant that the application ships.
    static IconPaths shippedIcons();

    // Installs the native handler on `channel`.
    static void install(PlatformChannel &channel, const IconPaths &icons);

    // Makes the light or the regular image the window and launcher icon; false (and nothing
    // changes) when that image is missing.
    static bool applyLauncherIcon(const IconPaths &icons, bool light);
};
