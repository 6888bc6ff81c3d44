#include "clash/resume_queue.h"

#include <QCoreApplication>

#include <utility>

void ResumeQueue::schedule(std::coroutine_handle<> waiter)
{
    if (m_openBatches > 0)
        m_held.push_back(waiter);
    else
        resumeLater(waiter);
}

void ResumeQueue::resumeLater(std::coroutine_handle<> waiter)
{
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    else
        waiter.resume();
}

ResumeQueue::Batch::Batch(ResumeQueue &queue)
    : m_queue(queue)
{
    ++m_queue.m_openBatches;
}

ResumeQueue::Batch::~Batch()
{
    if (--m_queue.m_openBatches > 0)
        return;
    // A resumed coroutine may send, complete and even destroy the owner of the queue: the
    // held waiters are taken out first and the queue is not touched again.
    const auto held = std::exchange(m_queue.m_held, {});
    for (const auto waiter : held)
        waiter.resume();
}
