#include "views/proxies_settings/proxies_settings_source.h"

#include "providers/config_cells.h"
#include "state.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
QPointer<ProxiesSettingsSource> &processInstance()
{
    static QPointer<ProxiesSettingsSource> source;
    return source;
}
} // namespace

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

void ProxiesSettingsSource::setProcessInstance(ProxiesSettingsSource *source)
{
    processInstance() = source;
}

ProxiesSettingsSource *ProxiesSettingsSource::create(QQmlEngine *engine, QJSEngine *)
{
    ProxiesSettingsSource *source = processInstance();
    if (!source) {
        source = standalone().release();
        source->setParent(engine);
    }
    QJSEngine::setObjectOwnership(source, QJSEngine::CppOwnership);
    return source;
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
