/*
 * Turns the counter's ticks and a one-shot timer into calls of poll(), which starts run() as a
 * detached task. Setting a context or a source goes through attach(), which rebuilds the wiring;
 * m_busy keeps a second request from starting while one is pending.
 */
#include "views/dashboard/status_poller.h"

#include "common/async/detached_task.h"
#include "common/async/timings.h"

StatusPoller::StatusPoller(Tick tick, QObject *parent)
    : QObject(parent)
    , m_tick(tick)
{
    m_firstPoll.setSingleShot(true);
    connect(&m_firstPoll, &QTimer::timeout, this, &StatusPoller::poll);
}

void StatusPoller::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    m_context = context;
    attach();
    emit contextChanged();
}

void StatusPoller::setSource(StatusSource *source)
{
    if (m_source == source)
        return;
    m_source = source;
    attach();
    emit sourceChanged();
}

void StatusPoller::attach()
{
    // Old wiring goes first, so a changed context or source leaves neither a second listener nor a
    // stale first poll; a connection that was never made disconnects harmlessly.
    disconnect(m_listener);
    m_firstPoll.stop();
    if (!m_context || !m_source)
        return;
    DashboardRefreshManager *refresh = m_context->refresh();
    m_listener =
        m_tick == Tick::twoSeconds
            ? connect(refresh, &DashboardRefreshManager::tick2sChanged, this, &StatusPoller::poll)
            : connect(refresh, &DashboardRefreshManager::tick5sChanged, this, &StatusPoller::poll);
    if (pollsAtOnce())
        poll();
    else
        m_firstPoll.start(Timings::current().statusFirstPoll);
}

void StatusPoller::poll()
{
    if (m_busy || !m_source)
        return;
    startDetached(run(), QStringLiteral("[Dashboard]"));
}

QCoro::Task<> StatusPoller::run()
{
    QPointer<StatusPoller> self(this);
    QPointer<StatusSource> source = m_source;
    m_busy = true;
    emit busyChanged();
    try {
        co_await request(*source);
    } catch (...) {
        // A failed poll leaves the card as it was; the next tick asks again.
    }
    // The poller may be destroyed while the request waits, so no member is touched before this
    // test.
    if (!self)
        co_return;
    m_busy = false;
    emit busyChanged();
}
