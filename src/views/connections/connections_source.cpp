/*
 * Adapts the screen context for the connections and requests pages: the request list comes from
 * the application state, while fetching and closing connections go to the core. It holds no list
 * of its own, only a reference to the context that it asks on each call.
 */
#include "views/connections/connections_source.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "models/app_state.h"
#include "screen_context/core_link.h"
#include "screen_context/screen_context.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

namespace {
Q_LOGGING_CATEGORY(lcConnections, "tavrix.views")
} // namespace

ConnectionsSource::ConnectionsSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ConnectionsSource::~ConnectionsSource() = default;

ConnectionsSource *ConnectionsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<ConnectionsSource>(parent);
    });
}

ValueCell<FixedList<TrackerInfo>> &ConnectionsSource::requests() const
{
    return *m_context.app().requests();
}

void ConnectionsSource::clearRequests()
{
    // Works on the same cell that requests() hands out, the one RequestsViewModel listens to.
    CellOperations::replaceWithEmpty(requests(), AppState::profileChangeBound);
}

QCoro::Task<std::vector<TrackerInfo>> ConnectionsSource::getConnections() const
{
    // A core that is gone has no connections to show; the page keeps asking.
    try {
        // Called inside the try, so a throw from the call itself and one from the awaited task
        // both lead to the empty list.
        auto fetch = m_context.core().getConnections();
        co_return co_await std::move(fetch);
    } catch (const std::exception &error) {
        qCDebug(lcConnections) << "No connections:" << error.what();
    }
    // Reached only after a caught failure; a core with no connections has already answered above.
    co_return std::vector<TrackerInfo>{};
}

void ConnectionsSource::closeConnection(const QString &id) const
{
    m_context.core().closeConnection(id);
}

void ConnectionsSource::closeConnections() const
{
    m_context.core().closeConnections();
}
