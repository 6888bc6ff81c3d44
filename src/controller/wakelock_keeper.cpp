/*
 * Switches the platform's wake lock on and off and puts it back while it is wanted. toggle() asks
 * the platform for the real state, sets the opposite, then starts or stops the timer and records
 * the new state in GlobalState. The timer runs recover(), which does nothing unless that recorded
 * state is on and the platform reports the lock gone.
 */
#include "controller/wakelock_keeper.h"

#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "controller/controller_platform.h"
#include "state/state.h"

#include <QPointer>

WakelockKeeper::WakelockKeeper(GlobalState &state, ControllerPlatform &platform,
                               TrayUpdate updateTray, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_platform(platform)
    , m_updateTray(std::move(updateTray))
{
    connect(&m_recovery, &QTimer::timeout, this,
            [this] { startDetached(recover(), QStringLiteral("[WakeLock]")); });
}

QCoro::Task<> WakelockKeeper::toggle()
{
    // The keeper can be destroyed while a platform call is pending, so members are touched after a
    // co_await only once this pointer is checked.
    QPointer<WakelockKeeper> self(this);
    try {
        const bool enabled = co_await m_platform.isWakelockEnabled();
        if (!self)
            co_return;
        co_await m_platform.setWakelockEnabled(!enabled);
        if (!self)
            co_return;
        // `enabled` is the state before the switch, so true means the lock was just released. A
        // call that throws skips this part and leaves timer and recorded state as they were.
        if (enabled)
            stopAutoRecovery();
        else
            startAutoRecovery();
        m_state.updateWakelockState(!enabled);
        if (m_updateTray)
            m_updateTray();
    } catch (...) {
        CommonPrint::log(QStringLiteral("WakeLock toggle error: ") +
                         failureText(std::current_exception()));
    }
}

void WakelockKeeper::startAutoRecovery()
{
    m_recovery.start(Timings::current().wakelockRecovery);
}

void WakelockKeeper::stopAutoRecovery()
{
    m_recovery.stop();
}

QCoro::Task<> WakelockKeeper::recover()
{
    QPointer<WakelockKeeper> self(this);
    try {
        if (!m_state.wakelockState())
            co_return;
        if (co_await m_platform.isWakelockEnabled())
            co_return;
        if (!self)
            co_return;
        CommonPrint::log(QStringLiteral("WakeLock attempting auto-recovery"));
        co_await m_platform.setWakelockEnabled(true);
        if (!self)
            co_return;
        // The platform is asked again, since a call that returned is not taken as proof that the
        // lock is held.
        const bool enabled = co_await m_platform.isWakelockEnabled();
        CommonPrint::log(enabled ? QStringLiteral("WakeLock auto-recovery successful")
                                 : QStringLiteral("WakeLock auto-recovery failed"));
    } catch (...) {
        CommonPrint::log(QStringLiteral("WakeLock sync error: ") +
                         failureText(std::current_exception()));
    }
}
