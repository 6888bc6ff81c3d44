#include "common/async/async_lock.h"

#include <QCoreApplication>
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

namespace {

// Resumes a waiter on a later turn of the event loop, whether or not the lock still stands then
// (its awaiter tells the waiter which).
void resumeLater(std::coroutine_handle<> waiter)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        QTimer::singleShot(0, application, [waiter] { waiter.resume(); });
}

} // namespace

AsyncLock::~AsyncLock()
{
    // Not resumed from here: the owner is being taken down around this lock, and a waiter may
    // read its QPointer to the owner only once that is cleared.
    for (const std::coroutine_handle<> waiter : m_waiters)
        resumeLater(waiter);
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
    resumeLater(next);
}
