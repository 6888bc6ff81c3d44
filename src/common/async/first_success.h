#pragma once

#include "common/async/detached_task.h"

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace first_success_detail {

class SettledSignal : public QObject {
    Q_OBJECT
signals:
    void settled();
};

template <typename T> struct RaceState {
    std::optional<T> result;
    std::size_t pending = 0;
    bool settled = false;
    QTimer limit;
    SettledSignal signal;

    void settle(std::optional<T> value)
    {
        if (settled)
            return;
        settled = true;
        result = std::move(value);
        limit.stop();
        emit signal.settled();
    }
};

template <typename T>
QCoro::Task<> runAttempt(QCoro::Task<std::optional<T>> attempt, std::shared_ptr<RaceState<T>> state)
{
    std::optional<T> value;
    try {
        value = co_await std::move(attempt);
    } catch (...) {
        // A failed attempt counts like one that found nothing; attempts log their own errors.
    }
    if (state->settled)
        co_return;
    if (value)
        state->settle(std::move(value));
    else if (--state->pending == 0)
        state->settle(std::nullopt);
}

} // namespace first_success_detail

// Runs every attempt at once and gives the first value one of them yields. Gives nothing
// when all of them yield nothing (or fail), or when `limit` passes first. Attempts still
// running afterwards are left to finish; their results are dropped.
template <typename T>
QCoro::Task<std::optional<T>> firstSuccess(std::vector<QCoro::Task<std::optional<T>>> attempts,
                                           std::chrono::milliseconds limit)
{
    using State = first_success_detail::RaceState<T>;
    if (attempts.empty())
        co_return std::nullopt;
    auto state = std::make_shared<State>();
    state->pending = attempts.size();
    state->limit.setSingleShot(true);
    QObject::connect(&state->limit, &QTimer::timeout, &state->signal,
                     [raw = state.get()] { raw->settle(std::nullopt); });
    state->limit.start(limit);
    for (auto &attempt : attempts)
        startDetached(first_success_detail::runAttempt<T>(std::move(attempt), state));
    if (!state->settled)
        co_await qCoro(&state->signal, &first_success_detail::SettledSignal::settled);
    co_return std::move(state->result);
}
