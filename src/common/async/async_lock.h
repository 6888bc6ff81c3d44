#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <deque>

// A lock for coroutines on the interface thread: `co_await lock.lock()` waits until no one
// else holds it; the Guard it gives releases it. Waiters get it in arrival order, each on a
// later turn of the event loop. Waiters still queued when the lock is destroyed (with its
// owner) go on too, on a later turn, with a Guard that holds nothing: they end seeing their
// owner gone instead of waiting, and keeping their frames, for good.
class AsyncLock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AsyncLock() override;
    AsyncLock(const AsyncLock &) = delete;
    AsyncLock &operator=(const AsyncLock &) = delete;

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
        // False when the lock was destroyed while its holder waited for it.
        bool holdsLock() const { return !m_lock.isNull(); }

    private:
        QPointer<AsyncLock> m_lock;
    };

    struct Awaiter {
        QPointer<AsyncLock> lock; // null once the lock is destroyed while the waiter waits
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        Guard await_resume() const noexcept { return Guard(lock.data()); }
    };

    Awaiter lock() { return Awaiter{this}; }
    bool isLocked() const { return m_locked; }

private:
    void unlock();

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
