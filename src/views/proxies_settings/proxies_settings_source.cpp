/*
 * Forwards each call to the screen context, of which it holds only a reference, so the settings
 * models reach state, cells and commands without knowing the context themselves.
 */
#include "views/proxies_settings/proxies_settings_source.h"

#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"

#include <QJSEngine>
#include <QQmlEngine>

ProxiesSettingsSource::ProxiesSettingsSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ProxiesSettingsSource::~ProxiesSettingsSource() = default;

ProxiesSettingsSource *ProxiesSettingsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<ProxiesSettingsSource>(parent);
    });
}

GlobalState &ProxiesSettingsSource::state() const
{
    return m_context.state();
}

ConfigCells &ProxiesSettingsSource::config() const
{
    return m_context.config();
}

// Const because nothing in this object changes; the request goes on to the application's commands.
void ProxiesSettingsSource::applyProfileDebounce() const
{
    m_context.commands().applyProfileDebounce();
}
