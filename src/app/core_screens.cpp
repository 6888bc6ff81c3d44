#include "app/core_screens.h"

#include "app/controller_calls.h"
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "controller/app_controller.h"
#include "controller/delay_tester.h"
#include "controller/profile_selection.h"
#include "controller/proxy_groups.h"
#include "screen_context/screen_context.h"
#include "state/state.h"
#include "views/connections/connections_source.h"
#include "views/core_settings/core_settings_context.h"
#include "views/dashboard/status_source.h"
#include "views/logs/logs_source.h"
#include "views/providers/providers_source.h"
#include "views/proxies/proxies_source.h"
#include "views/proxies_settings/proxies_settings_source.h"
#include "views/resources/resources_source.h"
#include "views/settings/settings_source.h"

CoreScreens::CoreScreens(Services services)
    : m_services(std::move(services))
{
    auto controller = m_services.controller;
    GlobalState *state = &m_services.context.state();
    m_logs = std::make_unique<LogsSource>(m_services.context);
    LogsSource::setProcessInstance(m_logs.get());

    m_connections = std::make_unique<ConnectionsSource>(m_services.context);
    ConnectionsSource::setProcessInstance(m_connections.get());

    m_resources = std::make_unique<ResourcesSource>(m_services.context);
    ResourcesSource::setProcessInstance(m_resources.get());

    m_providers = std::make_unique<ProvidersSource>(m_services.context);
    ProvidersSource::setProcessInstance(m_providers.get());

    m_proxiesSettings = std::make_unique<ProxiesSettingsSource>(m_services.context);
    ProxiesSettingsSource::setProcessInstance(m_proxiesSettings.get());

    m_status = std::make_unique<StatusSource>(m_services.context);
    StatusSource::setProcessInstance(m_status.get());
    m_coreSettings = std::make_unique<CoreSettingsContext>(m_services.context);
    CoreSettingsContext::setProcessInstance(m_coreSettings.get());

    AppStateCells *app = &m_services.context.app();
    m_proxies = std::make_unique<ProxiesSource>(ProxiesSource::Services{
        .app = &m_services.context.app(),
        .config = &m_services.context.config(),
        .view = &m_services.context.view(),
        .operations = {
            .selectProxy =
                [controller](const QString &group, const QString &proxy) {
                    if (AppController *c = controller()) {
                        c->selection().updateCurrentSelectedMap(group, proxy);
                        c->groups().changeProxyDebounce(group, proxy);
                    }
                },
            .updateCurrentGroupName =
                [controller](const std::optional<QString> &group) {
                    if (AppController *c = controller())
                        c->selection().updateCurrentGroupName(group);
                },
            .delayTest = [controller](std::vector<QString> names,
                                      std::optional<QString> url) -> QCoro::Task<> {
                AppController *c = controller();
                if (!c)
                    co_return;
                auto task = c->delays().delayTest(std::move(names), std::move(url));
                co_await std::move(task);
            },
            .proxyDelayTest =
                [controller](QString name, std::optional<QString> url) {
                    if (AppController *c = controller())
                        startDetached(c->delays().proxyDelayTest(std::move(name), std::move(url)),
                                      QStringLiteral("[Delay]"));
                },
            .importSubscription = m_services.importSubscription,
            .showNotice = [state](const QString &text) { state->showNotifier(text); },
            .toDashboard = [app] { app->currentPageLabel()->setValue(PageLabel::dashboard); },
        },
    });
    ProxiesSource::setProcessInstance(m_proxies.get());
    m_settings = std::make_unique<SettingsSource>(m_services.context);
    SettingsSource::setProcessInstance(m_settings.get());
}

CoreScreens::~CoreScreens()
{
    ProxiesSource::setProcessInstance(nullptr);
    SettingsSource::setProcessInstance(nullptr);
    StatusSource::setProcessInstance(nullptr);
    ProxiesSettingsSource::setProcessInstance(nullptr);
    ProvidersSource::setProcessInstance(nullptr);
    CoreSettingsContext::setProcessInstance(nullptr);
    ResourcesSource::setProcessInstance(nullptr);
    ConnectionsSource::setProcessInstance(nullptr);
    LogsSource::setProcessInstance(nullptr);
}
