/*
 * Builds both channels at construction but each plug-in object only on first request, so the
 * native installer gets the app channel before an AppChannel exists.
 */
#include "plugins/platform_plugins.h"

PlatformPlugins::PlatformPlugins(Settings settings)
    : m_settings(std::move(settings))
    , m_appChannel(QString::fromLatin1(AppChannel::kChannelName))
    , m_vpnChannel(QString::fromLatin1(VpnChannel::kChannelName))
{
    if (m_settings.installAppNative)
        m_settings.installAppNative(m_appChannel);
}

PlatformPlugins::~PlatformPlugins() = default;

AppChannel &PlatformPlugins::app()
{
    if (!m_app)
        m_app = std::make_unique<AppChannel>(m_appChannel, m_settings.text);
    return *m_app;
}

VpnChannel *PlatformPlugins::vpn()
{
    // Tested before creation, so outside the service no VpnChannel installs its handler.
    if (!m_settings.isService)
        return nullptr;
    if (!m_vpn)
        m_vpn = std::make_unique<VpnChannel>(m_vpnChannel, m_settings.core);
    return m_vpn.get();
}
