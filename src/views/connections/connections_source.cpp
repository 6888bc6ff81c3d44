#include "views/connections/connections_source.h"

#include "cells/cell_operations.h"
#include "models/app_state.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

namespace {
Q_LOGGING_CATEGORY(lcConnections, "tavrix.views")
} // namespace

struct ConnectionsSource::Standalone {
    ValueCell<FixedList<TrackerInfo>> requests{FixedList<TrackerInfo>(AppState::requestsBound)};
};

ConnectionsSource::ConnectionsSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.requests) {
        m_standalone = std::make_unique<Standalone>();
        m_services.requests = &m_standalone->requests;
    }
}

ConnectionsSource::~ConnectionsSource() = default;

ConnectionsSource *ConnectionsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return new ConnectionsSource(Services{}, parent); });
}

void ConnectionsSource::clearRequests()
{
    CellOperations::replaceWithEmpty(*m_services.requests, AppState::profileChangeBound);
}

QCoro::Task<std::vector<TrackerInfo>> ConnectionsSource::getConnections() const
{
    if (!m_services.getConnections)
        co_return std::vector<TrackerInfo>{};
    // A core that is gone has no connections to show; the page keeps asking.
    try {
        auto fetch = m_services.getConnections();
        co_return co_await std::move(fetch);
    } catch (const std::exception &error) {
        qCDebug(lcConnections) << "No connections:" << error.what();
    }
    co_return std::vector<TrackerInfo>{};
}

void ConnectionsSource::closeConnection(const QString &id) const
{
    if (m_services.closeConnection)
        m_services.closeConnection(id);
}

void ConnectionsSource::closeConnections() const
{
    if (m_services.closeConnections)
        m_services.closeConnections();
}
