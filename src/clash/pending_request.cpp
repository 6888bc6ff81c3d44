#include "clash/pending_request.h"

#include <QCoreApplication>

#include <stdexcept>

void PendingRequest::checkNotCompleted() const
{
    if (m_completed)
        throw std::logic_error("Bad state: Future already completed");
}

void PendingRequest::wake()
{
    const auto waiter = std::exchange(m_waiter, {});
    if (!waiter)
        return;
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    else
        waiter.resume();
}
