/*
 * Keeps one slot per tag, holding a timer that is created on first use and the job it will run.
 * Arming stores the job and restarts the timer, so arming again before the timeout replaces the
 * job and begins the full wait anew.
 */
#include "common/async/tagged_timers.h"

#include <QTimer>

TaggedTimers::TaggedTimers(QString kind, QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
{
}

TaggedTimers::~TaggedTimers() = default;

bool TaggedTimers::isPending(FunctionTag tag) const
{
    const auto &slot = m_slots[static_cast<std::size_t>(tag)];
    return slot.timer != nullptr && slot.timer->isActive();
}

void TaggedTimers::cancel(FunctionTag tag)
{
    auto &slot = m_slots[static_cast<std::size_t>(tag)];
    if (slot.timer != nullptr)
        slot.timer->stop();
    // Lets go of what the job captured now, not at the next arm.
    slot.job = nullptr;
}

void TaggedTimers::arm(FunctionTag tag, Job job, std::chrono::milliseconds duration)
{
    auto &slot = m_slots[static_cast<std::size_t>(tag)];
    if (slot.timer == nullptr) {
        slot.timer = new QTimer(this);
        slot.timer->setSingleShot(true);
        slot.timer->setTimerType(Qt::PreciseTimer);
        // Connected once, when the timer is made: a restart reuses the connection, so one timeout
        // calls fire once.
        connect(slot.timer, &QTimer::timeout, this, [this, tag] { fire(tag); });
    }
    slot.job = std::move(job);
    slot.timer->start(duration);
}

void TaggedTimers::fire(FunctionTag tag)
{
    // Taken out first: the job may call again with its own tag and arm a new window.
    Job job = std::move(m_slots[static_cast<std::size_t>(tag)].job);
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly.
    m_slots[static_cast<std::size_t>(tag)].job = nullptr;
    if (job)
        job();
}
