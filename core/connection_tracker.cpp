/*
 * Keeps the table of live connections and the traffic counters, and reports changes through
 * signals. A connection enters through open, whose returned id is the key for later traffic, and
 * leaves through close or dialFailed, each with its own signal. Byte counts go to a sample that is
 * zeroed when taken, to running totals and to the connection's own entry.
 */
#include "connection_tracker.h"

#include <QUuid>

#include <nlohmann/json.hpp>

namespace pelmo {

std::string ConnectionTracker::open(Connection connection)
{
    // An id or start time the caller has set is kept; an id already in the table has its entry
    // replaced.
    if (connection.id.empty())
        connection.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    if (!connection.start.isValid())
        connection.start = QDateTime::currentDateTimeUtc();
    auto id = connection.id;
    m_connections[id] = connection;
    emit opened(toJson(connection));
    return id;
}

void ConnectionTracker::addTraffic(const std::string &id, std::int64_t up, std::int64_t down)
{
    // Counted before the lookup, so bytes for an id no longer in the table still reach the sample
    // and totals. After two calls with up = 100, takeSample gives 200 and then 0, while totals
    // stays at 200.
    m_sampleUp += up;
    m_sampleDown += down;
    m_totalUp += up;
    m_totalDown += down;
    if (auto it = m_connections.find(id); it != m_connections.end()) {
        it->second.upload += up;
        it->second.download += down;
    }
}

void ConnectionTracker::close(const std::string &id)
{
    // A second close of the same id finds nothing to erase and emits nothing.
    if (m_connections.erase(id) > 0)
        emit closeRequested(QString::fromStdString(id));
}

void ConnectionTracker::dialFailed(const std::string &id, const std::string &error)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    // The JSON is built first because erasing invalidates `found`.
    const Json info = toJson(found->second);
    m_connections.erase(found);
    emit dialFailure(info, error);
}

void ConnectionTracker::closeAll()
{
    // Walks a copy, since close erases from the table and still reads `id` afterwards.
    const auto connections = m_connections;
    for (const auto &[id, connection] : connections)
        close(id);
}

Json ConnectionTracker::takeSample()
{
    Json sample = {{"up", m_sampleUp}, {"down", m_sampleDown}};
    m_sampleUp = 0;
    m_sampleDown = 0;
    return sample;
}

Json ConnectionTracker::totals() const
{
    return {{"up", m_totalUp}, {"down", m_totalDown}};
}

void ConnectionTracker::resetTotals()
{
    // The pending sample goes too, but each live connection keeps its own counts.
    m_totalUp = m_totalDown = m_sampleUp = m_sampleDown = 0;
}

Json ConnectionTracker::connectionsJson() const
{
    Json list = Json::array();
    for (const auto &[id, connection] : m_connections)
        list.push_back(toJson(connection));
    return {{"connections", list}};
}

Json ConnectionTracker::toJson(const Connection &c)
{
    Json metadata = {{"uid", 0},
                     {"network", c.network},
                     {"sourceIP", c.sourceIP},
                     {"sourcePort", c.sourcePort},
                     {"destinationIP", c.destinationIP},
                     {"destinationPort", c.destinationPort},
                     {"host", c.host},
                     {"dnsMode", "normal"},
                     {"process", ""},
                     {"processPath", ""},
                     {"remoteDestination", c.destinationIP},
                     {"sourceGeoIP", Json::array()},
                     {"destinationGeoIP", Json::array()},
                     {"destinationIPASN", ""},
                     {"sourceIPASN", ""},
                     {"specialRules", ""},
                     {"specialProxy", ""}};
    return {{"id", c.id},
            {"upload", c.upload},
            {"download", c.download},
            {"start", c.start.toString(Qt::ISODateWithMs).toStdString()},
            {"metadata", metadata},
            {"chains", c.chains},
            {"rule", c.rule},
            {"rulePayload", c.rulePayload}};
}

} // namespace pelmo
