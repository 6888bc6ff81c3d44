#include "views/proxies/proxies_source.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

struct ProxiesSource::Standalone {
    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
};

ProxiesSource::ProxiesSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.app || !m_services.config || !m_services.view) {
        m_standalone = std::make_unique<Standalone>();
        m_services.app = &m_standalone->app;
        m_services.config = &m_standalone->config;
        m_services.view = &m_standalone->view;
    }
}

ProxiesSource::~ProxiesSource() = default;

ProxiesSource *ProxiesSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new ProxiesSource(Services{}, parent); });
}
