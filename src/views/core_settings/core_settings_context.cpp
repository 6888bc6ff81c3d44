/*
 * Gives the core-settings pages one object to work through, passing their requests for state and
 * cells on to the screen context it refers to. It holds no settings itself, so what is read or
 * changed through it is the context's own data.
 */
#include "views/core_settings/core_settings_context.h"

#include "l10n/app_localizations.h"
#include "screen_context/core_restart.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <optional>

CoreSettingsContext::CoreSettingsContext(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

CoreSettingsContext::~CoreSettingsContext() = default;

CoreSettingsContext *CoreSettingsContext::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<CoreSettingsContext>(parent);
    });
}

GlobalState &CoreSettingsContext::state() const
{
    return m_context.state();
}

AppStateCells &CoreSettingsContext::app() const
{
    return m_context.app();
}

ConfigCells &CoreSettingsContext::config() const
{
    return m_context.config();
}

QCoro::Task<bool> CoreSettingsContext::confirmReset() const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    const std::optional<bool> answer =
        co_await m_context.state().showMessage(texts.resetTip(), texts.reset());
    // No answer counts as a refusal, so a caller resets only on an explicit yes.
    co_return answer.value_or(false);
}

void CoreSettingsContext::networkConfigChanged() const
{
    // Call this after the new TUN value is in its cell, so that the handling works from the
    // changed configuration.
    CoreRestart(m_context).applyTunOption();
}
