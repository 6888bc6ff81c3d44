#pragma once

#include <memory>

class ConnectionsSource;
class CoreSettingsSource;
class LogsSource;
class ProvidersSource;
class ProxiesSettingsSource;
class ProxiesSource;
class ResourcesSource;
class ScreenContext;
class SettingsSource;
class StatusSource;

// The sources of the core's screens (proxies, logs, connections and requests, resources, the
// core settings, providers, the proxies settings, the dashboard's status cards, the settings
// pages) over the screen context, made the QML singletons for as long as this lives. Create it
// before the root QML loads and end it after the engine.
class CoreScreens {
public:
    // The context must outlive this.
    explicit CoreScreens(ScreenContext &context);
    ~CoreScreens();
    CoreScreens(const CoreScreens &) = delete;
    CoreScreens &operator=(const CoreScreens &) = delete;

    LogsSource &logs() const { return *m_logs; }
    ConnectionsSource &connections() const { return *m_connections; }
    ResourcesSource &resources() const { return *m_resources; }
    ProxiesSource &proxies() const { return *m_proxies; }
    ProvidersSource &providers() const { return *m_providers; }
    ProxiesSettingsSource &proxiesSettings() const { return *m_proxiesSettings; }
    StatusSource &status() const { return *m_status; }
    SettingsSource &settings() const { return *m_settings; }
    CoreSettingsSource &coreSettings() const { return *m_coreSettings; }

private:
    std::unique_ptr<LogsSource> m_logs;
    std::unique_ptr<ConnectionsSource> m_connections;
    std::unique_ptr<ResourcesSource> m_resources;
    std::unique_ptr<ProxiesSource> m_proxies;
    std::unique_ptr<ProvidersSource> m_providers;
    std::unique_ptr<ProxiesSettingsSource> m_proxiesSettings;
    std::unique_ptr<StatusSource> m_status;
    std::unique_ptr<SettingsSource> m_settings;
    std::unique_ptr<CoreSettingsSource> m_coreSettings;
};
