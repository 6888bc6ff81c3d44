#pragma once

#include <QString>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>

class PendingRequest;

// The two timed steps of every request to the core: it expires at its time limit, and its
// pending entry is removed a short clean-up time later. Limits come from a small table, so
// the steps of one duration fall due in the order the requests were sent; one FIFO lane per
// duration keeps adding and taking them constant-time however many requests are in flight.
class RequestDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    struct Step {
        Clock::time_point due;
        QString id;
        std::weak_ptr<PendingRequest> request;
        bool removesEntry = false;
    };

    // Schedules the expiry at now + limit and the removal at now + limit + cleanup.
    void add(const QString &id, const std::shared_ptr<PendingRequest> &request,
             std::chrono::milliseconds limit, std::chrono::milliseconds cleanup);
    // The step that falls due first, if it is due at `now`; taken out of its lane.
    std::optional<Step> takeDue(Clock::time_point now);
    // When the earliest step falls due; none when nothing is scheduled.
    std::optional<Clock::time_point> nextDue() const;

private:
    std::map<std::chrono::milliseconds, std::deque<Step>> m_lanes;
};
