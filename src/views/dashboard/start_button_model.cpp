/*
 * Derives what the start card shows from two cells of the context, the selector state and the run
 * time; the only state of its own is the lock. A cell change is passed on as property signals, and
 * the getters then read the cells anew. A click locks the card, starts the unlock timer and hands
 * the toggle to the context's debouncer. A restart runs as a detached task that needs only the
 * context.
 */
#include "views/dashboard/start_button_model.h"

#include "cells/app_state_cells.h"
#include "cells/view_state.h"
#include "common/async/debouncer.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "l10n/app_localizations.h"
#include "screen_context/app_commands.h"
#include "state/state.h"
#include "views/dashboard/dashboard_layout.h"

StartButtonModel::StartButtonModel(QObject *parent)
    : QObject(parent)
{
    m_unlock.setSingleShot(true);
    connect(&m_unlock, &QTimer::timeout, this, [this] { setLocked(false); });
    // The line state is computed from both sources, so either signal announces it; the lock plays
    // no part in it.
    connect(this, &StartButtonModel::stateChanged, this, &StartButtonModel::lineStateChanged);
    connect(this, &StartButtonModel::runTimeChanged, this, &StartButtonModel::lineStateChanged);
}

StartButtonModel::LineState StartButtonModel::lineState() const
{
    // The order decides: before start-up is done the answer is Starting even if no profile exists.
    if (!isInit())
        return LineState::Starting;
    if (!hasProfile())
        return LineState::NoProfile;
    return running() ? LineState::Running : LineState::Ready;
}

void StartButtonModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    if (m_context) {
        disconnect(m_context->view().startButtonSelectorState(), nullptr, this, nullptr);
        disconnect(m_context->app().runTime(), nullptr, this, nullptr);
    }
    m_context = context;
    if (context) {
        connect(context->view().startButtonSelectorState(), &StateCell::valueChanged, this, [this] {
            emit stateChanged();
            emit enabledChanged();
        });
        connect(context->app().runTime(), &StateCell::valueChanged, this,
                &StartButtonModel::runTimeChanged);
    }
    emit contextChanged();
    emit stateChanged();
    emit runTimeChanged();
    emit enabledChanged();
}

bool StartButtonModel::isInit() const
{
    return m_context && m_context->view().startButtonSelectorState()->value().isInit;
}

bool StartButtonModel::hasProfile() const
{
    return m_context && m_context->view().startButtonSelectorState()->value().hasProfile;
}

bool StartButtonModel::running() const
{
    // The presence of a run time is the test, not its size: a value of 0 counts as running.
    return m_context && m_context->app().runTime()->value().has_value();
}

QString StartButtonModel::runTimeText() const
{
    return DashboardLayout::formatRunTime(m_context ? m_context->app().runTime()->value()
                                                    : std::nullopt);
}

void StartButtonModel::click()
{
    if (!m_context || !enabled())
        return;
    setLocked(true);
    m_unlock.start(Timings::current().startButtonLock);
    // Fixed at the click, so a state change before the debounced call runs doesn't flip the
    // request: a click while stopped asks for true.
    const bool start = !running();
    // Kept by the context: a toggle goes through even when the card goes first.
    m_context->debouncer().call(
        FunctionTag::updateStatus,
        [context = m_context, start] {
            if (context)
                context->commands().updateStatus(start);
        },
        std::nullopt, m_context);
}

void StartButtonModel::restart()
{
    if (!m_context || !running())
        return;
    startDetached(restartCore(m_context), QStringLiteral("[Restart]"));
}

QCoro::Task<> StartButtonModel::restartCore(QPointer<DashboardContext> context)
{
    // The task runs up to its first wait inside restart(), which has just checked the context;
    // after the wait it may be gone, hence the second test.
    const bool ok = co_await context->commands().restartCore();
    if (ok && context)
        context->state().showNotifier(
            AppLocalizations::instance().messageForKey(QStringLiteral("success")));
}

void StartButtonModel::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    emit lockedChanged();
    emit enabledChanged();
}
