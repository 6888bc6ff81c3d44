#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <deque>

// A lock for coroutines on the interface thread: `co_await lock.lock()` waits until no one
// else holds it; the Guard it gives releases it. Waiters get it in arrival order, each on a
// later turn of the event loop. Waiters still queued when the lock is destroyed never resume.
class AsyncLock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    class Guard {
    public:
        explicit Guard(AsyncLock *lock)
            : m_lock(lock)
        {
        }
        Guard(Guard &&other) noexcept
            : m_lock(std::exchange(other.m_lock, nullptr))
        {
        }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        Guard &operator=(Guard &&) = delete;
        ~Guard()
        {
            if (m_lock)
                m_lock->unlock();
        }

    private:
        QPointer<AsyncLock> m_lock;
    };

    struct Awaiter {
        AsyncLock *lock;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        Guard await_resume() const noexcept { return Guard(lock); }
    };

    Awaiter lock() { return Awaiter{this}; }
    bool isLocked() const { return m_locked; }

private:
    void unlock();

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
