#pragma once

#include "config_document.h"

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmo {

// Live connections and the traffic counters the core reports.
class ConnectionTracker : public QObject {
    Q_OBJECT
public:
    struct Connection {
        std::string id;
        std::int64_t upload = 0;
        std::int64_t download = 0;
        QDateTime start;
        std::string network = "tcp";
        std::string sourceIP;
        std::string sourcePort;
        std::string destinationIP;
        std::string destinationPort;
        std::string host;
        std::vector<std::string> chains;
        std::string rule;
        std::string rulePayload;
    };

    using QObject::QObject;

    std::string open(Connection connection);
    void addTraffic(const std::string &id, std::int64_t up, std::int64_t down);
    void close(const std::string &id);
    void closeAll();
    // A connection whose upstream could not be reached: it is forgotten and reported.
    void dialFailed(const std::string &id, const std::string &error);

    // The sample since the previous call, as {"up": n, "down": n}.
    Json takeSample();
    Json totals() const;
    void resetTotals();
    Json connectionsJson() const;
    static Json toJson(const Connection &connection);

signals:
    void opened(const pelmo::Json &trackerInfo);
    void closeRequested(const QString &id);
    void dialFailure(const pelmo::Json &trackerInfo, const std::string &error);

private:
    std::map<std::string, Connection> m_connections;
    std::int64_t m_sampleUp = 0;
    std::int64_t m_sampleDown = 0;
    std::int64_t m_totalUp = 0;
    std::int64_t m_totalDown = 0;
};

} // namespace pelmo
