#include "views/proxies/proxies_source.h"

#include "providers/app_state_cells.h"
#include "providers/config_cells.h"
#include "providers/view_state.h"
#include "state.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
QPointer<ProxiesSource> &processInstance()
{
    static QPointer<ProxiesSource> source;
    return source;
}
} // namespace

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

void ProxiesSource::setProcessInstance(ProxiesSource *source)
{
    processInstance() = source;
}

ProxiesSource *ProxiesSource::create(QQmlEngine *engine, QJSEngine *)
{
    ProxiesSource *source = processInstance();
    if (!source)
        source = new ProxiesSource(Services{}, engine);
    QJSEngine::setObjectOwnership(source, QJSEngine::CppOwnership);
    return source;
}
