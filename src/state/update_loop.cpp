/*
 * Runs a list of asynchronous tasks in passes, using a single-shot timer that each successful pass
 * arms again at its end. start() and stop() only set a flag while a pass is running, and the end
 * of the pass acts on it.
 */
#include "state/update_loop.h"

#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "state/state_logging.h"

#include <QPointer>
#include <QTimer>

#include <exception>

UpdateLoop::UpdateLoop(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdateLoop::runPass);
}

UpdateLoop::~UpdateLoop() = default;

bool UpdateLoop::isTimerPending() const
{
    return m_timer->isActive();
}

void UpdateLoop::start(std::optional<std::vector<Task>> tasks)
{
    if (m_passInProgress) {
        // Only the stop request is cancelled; the running pass then arms the timer itself.
        m_stopRequested = false;
        return;
    }
    if (isTimerPending())
        return;
    if (tasks)
        m_tasks = std::move(*tasks);
    runPass();
}

void UpdateLoop::stop()
{
    // During a pass the loop stays active after this call, so activeChanged comes later, from the
    // end of the pass.
    const bool wasActive = isActive();
    m_timer->stop();
    if (m_passInProgress)
        m_stopRequested = true;
    if (wasActive != isActive())
        emit activeChanged();
}

void UpdateLoop::runPass()
{
    startDetached(pass(), QStringLiteral("[UpdateLoop]"));
}

void UpdateLoop::setPassInProgress(bool inProgress)
{
    const bool wasActive = isActive();
    m_passInProgress = inProgress;
    if (wasActive != isActive())
        emit activeChanged();
}

QCoro::Task<> UpdateLoop::pass()
{
    QPointer<UpdateLoop> self(this);
    m_stopRequested = false;
    setPassInProgress(true);
    // A copy: a start with new tasks during the pass cannot change the list under us.
    const std::vector<Task> tasks = m_tasks;
    bool failed = false;
    for (const Task &task : tasks) {
        std::exception_ptr failure;
        try {
            co_await task();
        } catch (...) {
            // Kept until after the handler, so that `self` is checked before the failure is dealt
            // with.
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            logFailure(QStringLiteral("[UpdateLoop] task"), failure);
            failed = true;
            break;
        }
    }
    const bool arm = !failed && !m_stopRequested;
    m_stopRequested = false;
    // Armed before the progress flag drops: isActive() then stays true throughout and
    // activeChanged is not emitted between passes.
    if (arm)
        m_timer->start(Timings::current().updateLoop);
    setPassInProgress(false);
    emit passFinished(arm);
}
