#include "health_check.h"

#include "delay_probe.h"

namespace pelmo {
namespace {

// How many tests run at once: enough to finish a large profile soon, few enough to keep the
// core's descriptors and event loop free for requests.
constexpr int kInFlight = 64;
constexpr int kTimeoutMs = 5000;

} // namespace

HealthCheck::HealthCheck(Report report, QObject *parent)
    : QObject(parent)
    , m_report(std::move(report))
{
}

void HealthCheck::start(std::deque<Probe> probes)
{
    stop();
    m_waiting = std::move(probes);
    while (m_inFlight < kInFlight && !m_waiting.empty())
        startNext();
}

void HealthCheck::stop()
{
    ++m_round;
    m_waiting.clear();
    m_inFlight = 0;
}

void HealthCheck::startNext()
{
    Probe probe = std::move(m_waiting.front());
    m_waiting.pop_front();
    ++m_inFlight;
    const unsigned round = m_round;
    DelayProbe::start(
        probe.host, probe.port, kTimeoutMs,
        [this, round, member = probe.member, url = probe.url](int value) {
            if (round != m_round)
                return;
            --m_inFlight;
            m_report(member, url, value);
            if (round == m_round && !m_waiting.empty())
                startNext();
        },
        this);
}

} // namespace pelmo
