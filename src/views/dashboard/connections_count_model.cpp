/*
 * Fetches the connections on request and keeps only their number, signalling when it changes.
 */
#include "views/dashboard/connections_count_model.h"

#include <QPointer>

ConnectionsCountModel::ConnectionsCountModel(QObject *parent)
    : StatusPoller(Tick::twoSeconds, parent)
{
}

QCoro::Task<> ConnectionsCountModel::request(StatusSource &source)
{
    QPointer<ConnectionsCountModel> self(this);
    const std::vector<TrackerInfo> connections = co_await source.getConnections();
    // The model may be destroyed during the await; its members must not be touched then.
    if (!self)
        co_return;
    const int count = static_cast<int>(connections.size());
    if (count != m_count) {
        m_count = count;
        emit countChanged();
    }
}
