#pragma once

#include "common/async/completer.h"
#include "common/async/guarded_call.h"
#include "common/async/timings.h"

#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Time-limited waits. The core link puts every request under safeFuture: the reply's
// completer, a fallback value for the limit, and a clean-up that always runs a little after.

namespace safe_future_detail {
template <typename> struct IsTask : std::false_type {
};
template <typename U> struct IsTask<QCoro::Task<U>> : std::true_type {
};

// onTimeout may yield a T directly or a QCoro::Task<T>.
template <typename T, typename F> QCoro::Task<T> fallback(F onTimeout)
{
    using R = std::invoke_result_t<F &>;
    if constexpr (IsTask<R>::value)
        co_return co_await onTimeout();
    else
        co_return onTimeout();
}

template <typename T> QCoro::Task<> forward(QCoro::Task<T> task, Completer<T> target)
{
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            target.complete();
        } else {
            target.complete(co_await std::move(task));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        target.completeError(failure);
}
} // namespace safe_future_detail

// The completer's value (or error) if it arrives within `limit`, else the value of
// onTimeout. A value that arrives later is dropped.
template <typename T, typename F>
QCoro::Task<T> withTimeout(Completer<T> completer, std::chrono::milliseconds limit, F onTimeout)
{
    const bool completed = co_await completer.waitFor(limit);
    if (completed)
        co_return co_await completer;
    co_return co_await safe_future_detail::fallback<T>(std::move(onTimeout));
}

// The same for a running task; it keeps running after the limit, its result unused.
template <typename T, typename F>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, F onTimeout)
{
    Completer<T> result;
    safe_future_detail::forward(std::move(task), result);
    co_return co_await withTimeout(result, limit, std::move(onTimeout));
}

// Puts the completer under a time limit (Timings::requestTimeout when none is given) and
// arms a one-shot timer that calls onLast once, requestCleanup after the limit, however the
// completer ends: early, late or never. A late reply in that gap still finds its entry.
template <typename T, typename F>
QCoro::Task<T> safeFuture(Completer<T> completer, std::function<void()> onLast, F onTimeout,
                          std::optional<std::chrono::milliseconds> timeout = std::nullopt)
{
    const auto limit = timeout.value_or(Timings::current().requestTimeout);
    QTimer::singleShot(limit + Timings::current().requestCleanup, [onLast = std::move(onLast)] {
        if (onLast)
            callGuarded(QStringLiteral("[SafeFuture] clean-up"), onLast);
    });
    co_return co_await withTimeout(std::move(completer), limit, std::move(onTimeout));
}
