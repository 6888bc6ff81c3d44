#include "views/core_settings/core_settings_context.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

struct CoreSettingsContext::Owned {
    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
};

CoreSettingsContext::CoreSettingsContext(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

CoreSettingsContext::~CoreSettingsContext() = default;

CoreSettingsContext *CoreSettingsContext::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        CoreSettingsContext *standaloneInstance = standalone().release();
        standaloneInstance->setParent(parent);
        return standaloneInstance;
    });
}

std::unique_ptr<CoreSettingsContext> CoreSettingsContext::standalone()
{
    auto owned = std::make_unique<Owned>();
    Owned &o = *owned;
    auto context = std::make_unique<CoreSettingsContext>(
        Services{.state = o.state, .app = o.app, .config = o.config, .operations = {}});
    context->m_owned = std::move(owned);
    return context;
}

QCoro::Task<bool> CoreSettingsContext::confirmReset() const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    const std::optional<bool> answer =
        co_await m_services.state.showMessage(texts.resetTip(), texts.reset());
    co_return answer.value_or(false);
}

void CoreSettingsContext::networkConfigChanged() const
{
    if (const auto &apply = m_services.operations.applyTunOption)
        apply();
}
