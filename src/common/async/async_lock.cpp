#include "common/async/async_lock.h"

#include <QTimer>

bool AsyncLock::Awaiter::await_ready() const noexcept
{
    if (lock->m_locked)
        return false;
    lock->m_locked = true;
    return true;
}

void AsyncLock::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    lock->m_waiters.push_back(waiter);
}

void AsyncLock::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // The lock passes straight to the next waiter; it stays taken in between.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QTimer::singleShot(0, this, [next] { next.resume(); });
}
