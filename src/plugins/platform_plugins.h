#pragma once

#include "plugins/app_channel.h"
#include "plugins/platform_channel.h"
#include "plugins/vpn_channel.h"

#include <memory>

// The platform-channel plug-ins of this process, each made at its first use and kept to the
// end. "vpn" exists only inside the mobile VPN service; elsewhere its accessor gives nothing.
class PlatformPlugins {
public:
    struct Settings {
        bool isService = false;
        AppChannel::TextLookup text;
        // Installs the native half of the "app" channel (the desktop's, or a test's).
        std::function<void(PlatformChannel &)> installAppNative;
        VpnChannel::Core core;
    };

    explicit PlatformPlugins(Settings settings);
    ~PlatformPlugins();

    AppChannel &app();
    // Null unless this process is the mobile VPN service.
    VpnChannel *vpn();

    PlatformChannel &appChannel() { return m_appChannel; }

private:
    Settings m_settings;
    PlatformChannel m_appChannel;
    PlatformChannel m_vpnChannel;
    std::unique_ptr<AppChannel> m_app;
    std::unique_ptr<VpnChannel> m_vpn;
};
