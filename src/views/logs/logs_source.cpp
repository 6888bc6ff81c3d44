#include "views/logs/logs_source.h"

#include "cells/cell_operations.h"
#include "models/app_state.h"

#include <QJSEngine>
#include <QQmlEngine>

struct LogsSource::Standalone {
    ValueCell<FixedList<Log>> logs{FixedList<Log>(AppState::logsBound)};
    ValueCell<ClashConfig> patchClashConfig{ClashConfig{}};
};

LogsSource::LogsSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.logs || !m_services.patchClashConfig) {
        m_standalone = std::make_unique<Standalone>();
        m_services.logs = &m_standalone->logs;
        m_services.patchClashConfig = &m_standalone->patchClashConfig;
    }
}

LogsSource::~LogsSource() = default;

LogsSource *LogsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine,
                       [](QQmlEngine *parent) { return new LogsSource(Services{}, parent); });
}

LogLevel LogsSource::logLevel() const
{
    return m_services.patchClashConfig->value().logLevel;
}

void LogsSource::setLogLevel(LogLevel level)
{
    if (level == logLevel())
        return;
    CellOperations::updatePatchClashConfig(*m_services.patchClashConfig,
                                           [level](const ClashConfig &config) {
                                               ClashConfig next = config;
                                               next.logLevel = level;
                                               return std::optional<ClashConfig>(next);
                                           });
    if (m_services.updateClashConfig)
        m_services.updateClashConfig();
}

void LogsSource::clearLogs()
{
    CellOperations::replaceWithEmpty(*m_services.logs, AppState::profileChangeBound);
}

QCoro::Task<bool> LogsSource::exportLogs(QString path) const
{
    if (!m_services.exportLogs)
        co_return false;
    auto task = m_services.exportLogs(std::move(path));
    co_return co_await std::move(task);
}

void LogsSource::showMessage(const QString &message, const QString &title) const
{
    if (m_services.showMessage)
        m_services.showMessage(message, title);
}
