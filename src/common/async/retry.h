#pragma once

#include "common/async/timings.h"

#include <QString>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

// Thrown when every attempt gave a value the retry test refused.
class RetryExhausted : public std::logic_error {
public:
    explicit RetryExhausted(int attempts)
        : std::logic_error("retry exhausted after " + std::to_string(attempts) + " attempts")
    {
    }
};

// Runs `task` until `retryIf` refuses its value (true means try again), at most
// Timings::retryAttempts times with Timings::retryPause between attempts. When no attempt
// succeeds, the last error of an attempt that threw is rethrown, else RetryExhausted.
template <typename Make, typename Test,
          typename T = typename std::invoke_result_t<Make &>::value_type>
QCoro::Task<T> retry(Make task, Test retryIf)
{
    const Timings timings = Timings::current();
    std::exception_ptr lastError;
    for (int attempt = 1; attempt <= timings.retryAttempts; ++attempt) {
        std::optional<T> accepted;
        try {
            T value = co_await task();
            if (!retryIf(value))
                accepted = std::move(value);
        } catch (...) {
            lastError = std::current_exception();
        }
        if (accepted)
            co_return std::move(*accepted);
        if (attempt < timings.retryAttempts)
            co_await QCoro::sleepFor(timings.retryPause);
    }
    if (lastError)
        std::rethrow_exception(lastError);
    throw RetryExhausted(timings.retryAttempts);
}
