/*
 * Builds one source object per core screen over the shared screen context and registers each as
 * its class's process instance, then undoes this at the end. The constructor handles the sources
 * one at a time, creating a source before registering it, so a registered pointer refers to a
 * finished object. This class owns the sources; the registrations are plain pointers that must be
 * withdrawn before their objects die.
 */
#include "app/core_screens.h"

#include "views/connections/connections_source.h"
#include "views/core_settings/core_settings_source.h"
#include "views/dashboard/status_source.h"
#include "views/logs/logs_source.h"
#include "views/providers/providers_source.h"
#include "views/proxies/proxies_source.h"
#include "views/proxies_settings/proxies_settings_source.h"
#include "views/resources/resources_source.h"
#include "views/settings/settings_source.h"

CoreScreens::CoreScreens(ScreenContext &context)
{
    m_logs = std::make_unique<LogsSource>(context);
    LogsSource::setProcessInstance(m_logs.get());

    m_connections = std::make_unique<ConnectionsSource>(context);
    ConnectionsSource::setProcessInstance(m_connections.get());

    m_resources = std::make_unique<ResourcesSource>(context);
    ResourcesSource::setProcessInstance(m_resources.get());

    m_providers = std::make_unique<ProvidersSource>(context);
    ProvidersSource::setProcessInstance(m_providers.get());

    m_proxiesSettings = std::make_unique<ProxiesSettingsSource>(context);
    ProxiesSettingsSource::setProcessInstance(m_proxiesSettings.get());

    m_status = std::make_unique<StatusSource>(context);
    StatusSource::setProcessInstance(m_status.get());
    m_coreSettings = std::make_unique<CoreSettingsSource>(context);
    CoreSettingsSource::setProcessInstance(m_coreSettings.get());

    m_proxies = std::make_unique<ProxiesSource>(context);
    ProxiesSource::setProcessInstance(m_proxies.get());
    m_settings = std::make_unique<SettingsSource>(context);
    SettingsSource::setProcessInstance(m_settings.get());
}

// The members are destroyed only after this body has run, in reverse order of their declaration.
// Clearing every registration here first means that no process instance points at a destroyed
// source while the others are still being torn down.
CoreScreens::~CoreScreens()
{
    ProxiesSource::setProcessInstance(nullptr);
    SettingsSource::setProcessInstance(nullptr);
    StatusSource::setProcessInstance(nullptr);
    ProxiesSettingsSource::setProcessInstance(nullptr);
    ProvidersSource::setProcessInstance(nullptr);
    CoreSettingsSource::setProcessInstance(nullptr);
    ResourcesSource::setProcessInstance(nullptr);
    ConnectionsSource::setProcessInstance(nullptr);
    LogsSource::setProcessInstance(nullptr);
}
