#pragma once

#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A completion handle: completed once, from anywhere on the owning thread, with a value or
// an error; any number of coroutines may await it. Copies share the same handle. A second
// completion is ignored. Awaiting coroutines are resumed inside complete(), in the order
// they started to wait.
template <typename T> class Completer {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Waiter {
        std::coroutine_handle<> handle;
        bool resumed = false;
        bool timedOut = false;
    };

    struct State {
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::shared_ptr<Waiter>> waiters;
        bool done() const { return value.has_value() || error != nullptr; }
    };

public:
    Completer()
        : m_state(std::make_shared<State>())
    {
    }

    bool isCompleted() const { return m_state->done(); }

    bool complete(Stored value) requires(!std::is_void_v<T>)
    {
        if (m_state->done())
            return false;
        m_state->value = std::move(value);
        resumeWaiters();
        return true;
    }

    bool complete() requires std::is_void_v<T>
    {
        if (m_state->done())
            return false;
        m_state->value.emplace();
        resumeWaiters();
        return true;
    }

    bool completeError(std::exception_ptr error)
    {
        if (m_state->done() || !error)
            return false;
        m_state->error = std::move(error);
        resumeWaiters();
        return true;
    }

    // co_await completer: the value, or the error rethrown.
    auto operator co_await() const { return ResultAwaiter{m_state, {}}; }

    // co_await completer.waitFor(limit): true once completed, false when the limit passed
    // first. Read the outcome afterwards with co_await on the completer (it is ready then).
    auto waitFor(std::chrono::milliseconds limit) const { return TimedAwaiter{m_state, limit, {}}; }

private:
    struct ResultAwaiter {
        std::shared_ptr<State> state;
        std::shared_ptr<Waiter> waiter;

        bool await_ready() const noexcept { return state->done(); }
        void await_suspend(std::coroutine_handle<> handle)
        {
            waiter = std::make_shared<Waiter>(Waiter{handle});
            state->waiters.push_back(waiter);
        }
        T await_resume() const
        {
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return *state->value;
        }
    };

    struct TimedAwaiter {
        std::shared_ptr<State> state;
        std::chrono::milliseconds limit;
        std::shared_ptr<Waiter> waiter;

        bool await_ready() const noexcept { return state->done(); }
        void await_suspend(std::coroutine_handle<> handle)
        {
            waiter = std::make_shared<Waiter>(Waiter{handle});
            state->waiters.push_back(waiter);
            QTimer::singleShot(limit, [weakState = std::weak_ptr<State>(state), w = waiter] {
                if (w->resumed)
                    return;
                w->resumed = true;
                w->timedOut = true;
                if (auto s = weakState.lock())
                    std::erase(s->waiters, w);
                w->handle.resume();
            });
        }
        bool await_resume() const noexcept { return !waiter || !waiter->timedOut; }
    };

    void resumeWaiters()
    {
        const auto keepAlive = m_state;
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (const auto &waiter : waiters) {
            if (waiter->resumed)
                continue;
            waiter->resumed = true;
            waiter->handle.resume();
        }
    }

    std::shared_ptr<State> m_state;
};
