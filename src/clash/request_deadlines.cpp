/*
 * Keeps one queue of steps per delay, so finding the earliest step means comparing only the queue
 * fronts. add() files two steps per request, and takeDue() gives back one step per call until
 * nothing more is due.
 */
#include "clash/request_deadlines.h"

void RequestDeadlines::add(const QString &id, const std::shared_ptr<PendingRequest> &request,
                           std::chrono::milliseconds limit, std::chrono::milliseconds cleanup)
{
    // The steady clock only grows, so appending keeps every lane in order.
    const auto now = Clock::now();
    m_lanes[limit].push_back(Step{now + limit, id, request, false});
    // With a limit of 5 s and a clean-up of 300 ms, this step goes to the 5300 ms lane.
    m_lanes[limit + cleanup].push_back(Step{now + limit + cleanup, id, request, true});
}

std::optional<RequestDeadlines::Step> RequestDeadlines::takeDue(Clock::time_point now)
{
    std::deque<Step> *earliest = nullptr;
    for (auto &[delay, lane] : m_lanes) {
        // Emptied lanes stay in the map, so front() needs the check first.
        if (!lane.empty() && (!earliest || lane.front().due < earliest->front().due))
            earliest = &lane;
    }
    if (!earliest || earliest->front().due > now)
        return std::nullopt;
    Step step = std::move(earliest->front());
    earliest->pop_front();
    return step;
}

std::optional<RequestDeadlines::Clock::time_point> RequestDeadlines::nextDue() const
{
    std::optional<Clock::time_point> due;
    for (const auto &[delay, lane] : m_lanes) {
        if (!lane.empty() && (!due || lane.front().due < *due))
            due = lane.front().due;
    }
    return due;
}
