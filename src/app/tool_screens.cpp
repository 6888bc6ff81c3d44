#include "app/tool_screens.h"

#include "app/controller_calls.h"
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "controller/app_controller.h"
#include "controller/script_operations.h"
#include "screen_context/screen_context.h"
#include "state/state.h"
#include "views/developer/developer_source.h"
#include "views/hotkeys/hot_keys_source.h"
#include "views/scripts/scripts_source.h"
#include "views/theme_settings/theme_source.h"

#include <QPointer>

ToolScreens::ToolScreens(Services services)
    : m_services(std::move(services))
{
    auto controller = m_services.controller;
    GlobalState *state = &m_services.context.state();
    ConfigCells *config = &m_services.context.config();
    const auto notify = [state](const QString &text) { state->showNotifier(text); };

    m_scripts = std::make_unique<ScriptsSource>(ScriptsSource::Services{
        .scripts = config->scriptState(),
        // Before the controller exists (the first frame) a choice or an edit does nothing.
        .setId =
            [controller](const QString &id) {
                if (AppController *c = controller())
                    c->scripts().setId(id);
            },
        .setScript =
            [controller](const Script &script) {
                if (AppController *c = controller())
                    c->scripts().setScript(script);
            },
        .del =
            [controller](const QString &label) {
                if (AppController *c = controller())
                    c->scripts().del(label);
            },
        .syncScript = [controller](QString id) -> QCoro::Task<bool> {
            co_return co_await controller_calls::require(controller).scripts().syncScript(id);
        },
        .fetchScript = [controller](QString url) -> QCoro::Task<QString> {
            co_return co_await controller_calls::require(controller).scripts().fetchScript(url);
        },
        .safeRun = controller_calls::safeRun(controller),
        .notify = notify,
    });
    ScriptsSource::setProcessInstance(m_scripts.get());

    m_hotKeys = std::make_unique<HotKeysSource>(m_services.context);
    HotKeysSource::setProcessInstance(m_hotKeys.get());

    m_theme = std::make_unique<ThemeSource>(m_services.context);
    ThemeSource::setProcessInstance(m_theme.get());

    m_developer = std::make_unique<DeveloperSource>(m_services.context);
    DeveloperSource::setProcessInstance(m_developer.get());
}

ToolScreens::~ToolScreens()
{
    DeveloperSource::setProcessInstance(nullptr);
    ThemeSource::setProcessInstance(nullptr);
    HotKeysSource::setProcessInstance(nullptr);
    ScriptsSource::setProcessInstance(nullptr);
}
