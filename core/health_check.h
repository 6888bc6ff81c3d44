#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <string>

namespace pelmo {

// Tests the members of a configuration's automatic groups after a setup, a bounded number at a
// time, so that the core answers requests meanwhile however many members there are. Each
// result goes to `report` as it comes; a new check replaces the one at hand.
class HealthCheck : public QObject {
public:
    struct Probe {
        std::string member;
        std::string url;
        std::string host;
        int port = 0;
    };
    // (member, url, delay in ms or -1)
    using Report = std::function<void(const std::string &, const std::string &, int)>;

    HealthCheck(Report report, QObject *parent = nullptr);

    void start(std::deque<Probe> probes);
    void stop();

private:
    void startNext();

    Report m_report;
    std::deque<Probe> m_waiting;
    int m_inFlight = 0;
    unsigned m_round = 0; // results of a replaced check are dropped
};

} // namespace pelmo
