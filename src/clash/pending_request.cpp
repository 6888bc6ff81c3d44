/*
 * Rejects a second completion and passes the waiting coroutine on to be resumed.
 */
#include "clash/pending_request.h"

#include "clash/resume_queue.h"

#include <stdexcept>

void PendingRequest::checkNotCompleted() const
{
    if (m_completed)
        throw std::logic_error("Bad state: Future already completed");
}

void PendingRequest::wake()
{
    // Emptied first, so a late completion after expiry resumes nothing.
    const auto waiter = std::exchange(m_waiter, {});
    if (!waiter)
        return;
    if (m_resumeQueue)
        m_resumeQueue->schedule(waiter);
    else
        ResumeQueue::resumeLater(waiter);
}
