#include "plugins/platform_plugins.h"

PlatformPlugins::PlatformPlugins(Settings settings)
    : m_settings(std::move(settings))
    , m_appChannel(QString::fromLatin1(App::kChannelName))
    , m_vpnChannel(QString::fromLatin1(Vpn::kChannelName))
{
    if (m_settings.installAppNative)
        m_settings.installAppNative(m_appChannel);
}

PlatformPlugins::~PlatformPlugins() = default;

App &PlatformPlugins::app()
{
    if (!m_app)
        m_app = std::make_unique<App>(m_appChannel, m_settings.text);
    return *m_app;
}

Vpn *PlatformPlugins::vpn()
{
    if (!m_settings.isService)
        return nullptr;
    if (!m_vpn)
        m_vpn = std::make_unique<Vpn>(m_vpnChannel, m_settings.core);
    return m_vpn.get();
}
