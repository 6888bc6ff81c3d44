/*
 * Stands between the core-settings pages and the screen context: the accessors hand out the
 * context's own state and cells, and the two operations run the reset question and the follow-up
 * to a TUN change. Nothing is cached here, so each call asks the context again.
 */
#include "views/core_settings/core_settings_source.h"

#include "l10n/app_localizations.h"
#include "screen_context/core_restart.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <optional>

CoreSettingsSource::CoreSettingsSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

CoreSettingsSource::~CoreSettingsSource() = default;

CoreSettingsSource *CoreSettingsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<CoreSettingsSource>(parent);
    });
}

GlobalState &CoreSettingsSource::state() const
{
    return m_context.state();
}

AppStateCells &CoreSettingsSource::app() const
{
    return m_context.app();
}

ConfigCells &CoreSettingsSource::config() const
{
    return m_context.config();
}

QCoro::Task<bool> CoreSettingsSource::confirmReset() const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    // The coroutine is suspended here until the message is answered, so the caller must await the
    // result before it resets anything.
    const std::optional<bool> answer =
        co_await m_context.state().showMessage(texts.resetTip(), texts.reset(), texts.reset());
    // A message closed without an answer yields an empty optional, which is taken as no.
    co_return answer.value_or(false);
}

void CoreSettingsSource::networkConfigChanged() const
{
    CoreRestart(m_context).applyTunOption();
}
