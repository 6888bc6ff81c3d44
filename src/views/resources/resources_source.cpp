#include "views/resources/resources_source.h"

#include <QJSEngine>
#include <QQmlEngine>

struct ResourcesSource::Standalone {
    ValueCell<ClashConfig> patchClashConfig{ClashConfig{}};
};

ResourcesSource::ResourcesSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.patchClashConfig) {
        m_standalone = std::make_unique<Standalone>();
        m_services.patchClashConfig = &m_standalone->patchClashConfig;
    }
}

ResourcesSource::~ResourcesSource() = default;

ResourcesSource *ResourcesSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new ResourcesSource(Services{}, parent); });
}

QCoro::Task<QString> ResourcesSource::updateGeoData(UpdateGeoDataParams params) const
{
    if (!m_services.updateGeoData)
        co_return QString();
    auto task = m_services.updateGeoData(std::move(params));
    co_return co_await std::move(task);
}

QCoro::Task<bool> ResourcesSource::safeRun(std::function<QCoro::Task<>()> operation) const
{
    if (!m_services.safeRun)
        co_return false;
    auto task = m_services.safeRun(std::move(operation));
    co_return co_await std::move(task);
}

void ResourcesSource::showMessage(const QString &message, const QString &title) const
{
    if (m_services.showMessage)
        m_services.showMessage(message, title);
}
