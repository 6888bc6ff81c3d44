#include "views/proxies_settings/proxies_settings_source.h"

#include "cells/config_cells.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

struct ProxiesSettingsSource::Owned {
    GlobalState state;
    ConfigCells config{state};
};

ProxiesSettingsSource::ProxiesSettingsSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

ProxiesSettingsSource::~ProxiesSettingsSource() = default;

ProxiesSettingsSource *ProxiesSettingsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        ProxiesSettingsSource *standaloneInstance = standalone().release();
        standaloneInstance->setParent(parent);
        return standaloneInstance;
    });
}

std::unique_ptr<ProxiesSettingsSource> ProxiesSettingsSource::standalone()
{
    auto owned = std::make_unique<Owned>();
    auto source =
        std::make_unique<ProxiesSettingsSource>(Services{owned->state, owned->config, {}});
    source->m_owned = std::move(owned);
    return source;
}

void ProxiesSettingsSource::applyProfileDebounce() const
{
    if (m_services.applyProfileDebounce)
        m_services.applyProfileDebounce();
}
