/*
 * Builds the sources behind the logs, connections, resources and core settings screens and
 * publishes each as its process instance. The screens' actions are passed in as callbacks that
 * lead to the core, the configuration cells or the controller, so the sources need not know this
 * class. The controller is looked up on each call, and a callback that finds none does nothing or
 * reports false. The callbacks hold plain pointers to the state, the core and the exporter, which
 * therefore have to outlive their use.
 */
#include "pages/core_screens.h"

#include "clash/clash_core.h"
#include "common/async/detached_task.h"
#include "controller/app_controller.h"
#include "controller/log_exporter.h"
#include "providers/app_state_cells.h"
#include "providers/config_cells.h"
#include "state.h"
#include "views/connections/connections_source.h"
#include "views/core_settings/core_settings_context.h"
#include "views/logs/logs_source.h"
#include "views/resources/resources_source.h"

CoreScreens::CoreScreens(Services services)
    : m_services(std::move(services))
    , m_exporter(std::make_unique<LogExporter>(*m_services.app.logs()))
{
    auto controller = m_services.controller;
    GlobalState *state = &m_services.state;
    LogExporter *exporter = m_exporter.get();
    const auto showMessage = [state](QString message, QString title) {
        startDetached(state->showMessage(std::move(message), std::move(title)),
                      QStringLiteral("[Message]"));
    };
    m_logs = std::make_unique<LogsSource>(LogsSource::Services{
        .logs = m_services.app.logs(),
        .patchClashConfig = m_services.config.patchClashConfig(),
        .updateClashConfig =
            [controller] {
                if (AppController *c = controller())
                    c->updateClashConfigDebounce();
            },
        .exportLogs = [controller, exporter](QString path) -> QCoro::Task<bool> {
            AppController *c = controller();
            if (!c)
                co_return false;
            auto run = c->safeRun<bool>([exporter, path] { return exporter->exportLogs(path); },
                                        {.needLoading = true});
            const std::optional<bool> written = co_await std::move(run);
            // False covers both a run that gave no result and an exporter that reported failure.
            co_return written.value_or(false);
        },
        .showMessage = showMessage,
    });
    // Published only once the source is fully built.
    LogsSource::setProcessInstance(m_logs.get());

    ClashCore *core = &m_services.core;
    m_connections = std::make_unique<ConnectionsSource>(ConnectionsSource::Services{
        .requests = m_services.app.requests(),
        .getConnections = [core] { return core->getConnections(); },
        .closeConnection = [core](QString id) { core->closeConnection(id); },
        .closeConnections = [core] { core->closeConnections(); },
    });
    ConnectionsSource::setProcessInstance(m_connections.get());

    m_resources = std::make_unique<ResourcesSource>(ResourcesSource::Services{
        .patchClashConfig = m_services.config.patchClashConfig(),
        .homeDir = m_services.homeDir,
        .updateGeoData = [core](UpdateGeoDataParams params) { return core->updateGeoData(params); },
        .safeRun = [controller](std::function<QCoro::Task<>()> operation) -> QCoro::Task<bool> {
            AppController *c = controller();
            if (!c)
                co_return false;
            auto run = c->safeRun<void>(std::move(operation), {.silence = false});
            const auto done = co_await std::move(run);
            // The operation itself returns nothing, so a present result is what marks success.
            co_return done.has_value();
        },
        .showMessage = showMessage,
    });
    ResourcesSource::setProcessInstance(m_resources.get());

    m_coreSettings = std::make_unique<CoreSettingsContext>(CoreSettingsContext::Services{
        .state = m_services.state,
        .app = m_services.app,
        .config = m_services.config,
        .operations = {
            .updateClashConfig = [controller]() -> QCoro::Task<> {
                // Awaited, so the caller resumes after the update; the logs screen's callback only
                // triggers the debounced one.
                if (AppController *c = controller())
                    co_await c->updateClashConfig();
            },
            .restartCore = [controller]() -> QCoro::Task<bool> {
                // Held weakly because the operation below is handed to safeRun and tests the
                // controller again when it runs.
                QPointer<AppController> c = controller();
                if (!c)
                    co_return false;
                auto run = c->safeRun<void>(
                    [c]() -> QCoro::Task<> {
                        if (c)
                            co_await c->restartCore();
                    },
                    {.needLoading = true});
                const auto done = co_await std::move(run);
                co_return done.has_value();
            },
        },
    });
    CoreSettingsContext::setProcessInstance(m_coreSettings.get());
}

CoreScreens::~CoreScreens()
{
    // The destructor's body runs before the members are destroyed, so the process instances are
    // cleared while the sources still exist and no pointer to a destroyed one is left behind. The
    // order is the reverse of the constructor's.
    CoreSettingsContext::setProcessInstance(nullptr);
    ResourcesSource::setProcessInstance(nullptr);
    ConnectionsSource::setProcessInstance(nullptr);
    LogsSource::setProcessInstance(nullptr);
}
