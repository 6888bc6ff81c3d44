#include "views/providers/providers_source.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace {
QPointer<ProvidersSource> &processInstance()
{
    static QPointer<ProvidersSource> source;
    return source;
}
} // namespace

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

void ProvidersSource::setProcessInstance(ProvidersSource *source)
{
    processInstance() = source;
}

ProvidersSource *ProvidersSource::create(QQmlEngine *engine, QJSEngine *)
{
    ProvidersSource *source = processInstance();
    if (!source)
        source = new ProvidersSource(Services{}, engine);
    QJSEngine::setObjectOwnership(source, QJSEngine::CppOwnership);
    return source;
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
