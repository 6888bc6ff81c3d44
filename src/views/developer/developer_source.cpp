#include "views/developer/developer_source.h"

#include <QJSEngine>
#include <QQmlEngine>

struct DeveloperSource::Standalone {
    ValueCell<AppSettingProps> appSetting{AppSettingProps{}};
};

DeveloperSource::DeveloperSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.appSetting) {
        m_standalone = std::make_unique<Standalone>();
        m_services.appSetting = &m_standalone->appSetting;
    }
}

DeveloperSource::~DeveloperSource() = default;

DeveloperSource *DeveloperSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new DeveloperSource(Services{}, parent); });
}

void DeveloperSource::addLogs(std::vector<Log> logs) const
{
    if (m_services.addLogs)
        m_services.addLogs(std::move(logs));
}

void DeveloperSource::handleClear() const
{
    if (m_services.handleClear)
        m_services.handleClear();
}

void DeveloperSource::setLoading(bool loading) const
{
    if (m_services.setLoading)
        m_services.setLoading(loading);
}

void DeveloperSource::notify(const QString &text) const
{
    if (m_services.notify)
        m_services.notify(text);
}

void DeveloperSource::crash(const QString &reason) const
{
    if (m_services.crash)
        m_services.crash(reason);
}
