#pragma once

#include "models/record/codec.h"
#include "models/result.h"

#include <nlohmann/json_fwd.hpp>

#include <coroutine>
#include <optional>
#include <type_traits>
#include <utility>

class ResumeQueue;

// One request waiting for the core's reply. The reply completes it at most once; when its
// time limit passes first it expires, and a reply that still arrives completes a handle that
// nobody reads any more.
class PendingRequest {
public:
    virtual ~PendingRequest() = default;

    // Completes the request with a reply's data (taken over: a reply may be megabytes).
    // Throws when it was completed before or when the data has the wrong kind for the
    // request's result type.
    virtual void complete(Json &&data) = 0;
    // Completes a request whose result is a Result (the core's reading of a profile).
    virtual void completeResult(Result<Json> &&result) = 0;

    void expire()
    {
        m_expired = true;
        wake();
    }
    bool isCompleted() const { return m_completed; }
    // Where the waiting coroutine is resumed; without a queue, from the event loop.
    void setResumeQueue(ResumeQueue *queue) { m_resumeQueue = queue; }
    bool isExpired() const { return m_expired; }

    struct Awaiter {
        PendingRequest *request;
        bool await_ready() const noexcept { return request->m_completed || request->m_expired; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { request->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() noexcept { return Awaiter{this}; }

protected:
    void checkNotCompleted() const;
    void markCompleted()
    {
        m_completed = true;
        wake();
    }

private:
    // Resumes the waiting coroutine through the resume queue, never from inside the caller
    // that completed or expired the request.
    void wake();

    bool m_completed = false;
    bool m_expired = false;
    std::coroutine_handle<> m_waiter;
    ResumeQueue *m_resumeQueue = nullptr;
};

template <typename T> class TypedPendingRequest final : public PendingRequest {
public:
    void complete(Json &&data) override
    {
        checkNotCompleted();
        if constexpr (std::is_same_v<T, Result<Json>>) {
            record::typeError("Result<dynamic>", record::JsonValue(data));
        } else if constexpr (std::is_same_v<T, Json>) {
            setValue(std::move(data));
        } else {
            setValue(record::readValue<T>(record::JsonValue(data)));
        }
    }

    void completeResult(Result<Json> &&result) override
    {
        checkNotCompleted();
        if constexpr (std::is_same_v<T, Result<Json>>) {
            // Cast to T, not moved as Result<Json>: json is only declared here, and a
            // non-dependent move would need it complete in every file that includes this.
            setValue(static_cast<T &&>(result));
        } else {
            throw JsonTypeError("type 'Result<dynamic>' is not a subtype of the request's type");
        }
    }

    // The reply's value when it came within the limit.
    std::optional<T> takeValue() { return std::exchange(m_value, std::nullopt); }

private:
    void setValue(T value)
    {
        if (!isExpired())
            m_value = std::move(value);
        markCompleted();
    }

    std::optional<T> m_value;
};
