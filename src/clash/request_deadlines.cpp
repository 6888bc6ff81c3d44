#include "clash/request_deadlines.h"

void RequestDeadlines::add(const QString &id, const std::shared_ptr<PendingRequest> &request,
                           std::chrono::milliseconds limit, std::chrono::milliseconds cleanup,
                           Clock::time_point now)
{
    push(limit, Step{now + limit, id, request, false});
    push(limit + cleanup, Step{now + limit + cleanup, id, request, true});
}

void RequestDeadlines::push(std::chrono::milliseconds delay, Step step)
{
    auto &lane = m_lanes[delay];
    // `now` only grows, so a lane stays sorted; a caller passing an earlier time still gets
    // its step placed in order.
    if (lane.empty() || lane.back().due <= step.due) {
        lane.push_back(std::move(step));
        return;
    }
    auto position = lane.end();
    while (position != lane.begin() && std::prev(position)->due > step.due)
        --position;
    lane.insert(position, std::move(step));
}

std::optional<RequestDeadlines::Step> RequestDeadlines::takeDue(Clock::time_point now)
{
    std::deque<Step> *earliest = nullptr;
    for (auto &[delay, lane] : m_lanes) {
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
