#include "views/providers/providers_source.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QUrl>

ProvidersSource::ProvidersSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.providers) {
        m_ownCell = std::make_unique<ValueCell<std::vector<ExternalProvider>>>(
            std::vector<ExternalProvider>{});
        m_services.providers = m_ownCell.get();
    }
}

ProvidersSource::~ProvidersSource() = default;

ProvidersSource *ProvidersSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new ProvidersSource(Services{}, parent); });
}

void ProvidersSource::refresh(const QString &name) const
{
    if (m_services.refresh)
        m_services.refresh(name);
}

void ProvidersSource::refreshAll() const
{
    if (m_services.refreshAll)
        m_services.refreshAll();
}

void ProvidersSource::sideLoad(const QString &name, const QUrl &fileUrl) const
{
    if (!m_services.sideLoad)
        return;
    const QString path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    if (!path.isEmpty())
        m_services.sideLoad(name, path);
}
