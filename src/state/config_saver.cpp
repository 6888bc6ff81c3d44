/*
 * Compares each announced configuration with a remembered copy and hands real differences to the
 * debouncer, whose callback runs saveNow().
 */
#include "state/config_saver.h"

#include "common/async/debouncer.h"
#include "state/state.h"
#include "state/state_logging.h"

#include <QPointer>

ConfigSaver::ConfigSaver(GlobalState &state, Debouncer &debouncer, Save save, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_debouncer(debouncer)
    , m_save(std::move(save))
    , m_seen(state.config())
{
    connect(&state, &GlobalState::configChanged, this, &ConfigSaver::onConfigChanged);
}

void ConfigSaver::onConfigChanged()
{
    if (m_state.config() == m_seen)
        return;
    // Remembered when the save is scheduled, not when it completes, so setting a value back within
    // the window counts as another change.
    m_seen = m_state.config();
    saveDebounced();
}

void ConfigSaver::saveDebounced()
{
    m_debouncer.call(
        FunctionTag::savePreferences, [this]() -> QCoro::Task<> { co_await saveNow(); },
        std::nullopt, this);
}

QCoro::Task<bool> ConfigSaver::saveNow()
{
    // The saver may be destroyed during the wait; the result is then returned without touching a
    // member.
    QPointer<ConfigSaver> self(this);
    const bool ok = co_await m_save(m_state.config());
    if (!self)
        co_return ok;
    if (!ok)
        qCWarning(lcState) << "The configuration could not be stored";
    emit saved(ok);
    co_return ok;
}
