/*
 * Compares the machine's address with the listed networks and stops or starts proxying when the
 * result changes, with the smart-stopped flag in GlobalState as the memory between checks.
 * Connectivity events pass through a delay, while a settings change goes straight to
 * checkCurrentNetwork(), which takes the lock in checkUnderLock() and switches proxying through
 * act(). The flag is written before act() runs, and m_acting tells onRunningChanged() that a
 * change of the run time came from here.
 */
#include "manager/smart_auto_stop_manager.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "common/net/network_matcher.h"
#include "manager/app_operations.h"
#include "state/state.h"

#include <QPointer>
#include <QTimer>

namespace {
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

SmartAutoStopManager::SmartAutoStopManager(Services services, Seams seams, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_seams(std::move(seams))
    , m_previousProps(m_services.config.vpnSetting()->value())
{
    if (m_services.connectivity) {
        connect(m_services.connectivity, &Connectivity::connectivityChanged, this,
                [this](const ConnectivityList &results) {
                    if (m_distinct.isNew(results))
                        onConnectivityChanged();
                });
    }
    ValueCell<VpnProps> *vpn = m_services.config.vpnSetting();
    connect(vpn, &StateCell::valueChanged, this, [this, vpn] { onSettingsChanged(vpn->value()); });
    auto *runTime = m_services.app.runTime();
    // Read at construction, so the first signal is compared with the real state and not with
    // false.
    m_running = runTime->value().has_value();
    connect(runTime, &StateCell::valueChanged, this,
            [this, runTime] { onRunningChanged(runTime->value().has_value()); });
}

void SmartAutoStopManager::onRunningChanged(bool running)
{
    // A new run time while proxying stays on is no start or stop; only the change between having a
    // value and having none counts.
    if (running == m_running)
        return;
    m_running = running;
    if (m_acting || !m_services.state.isSmartStopped())
        return;
    m_services.state.setSmartStopped(false);
    CommonPrint::log(QStringLiteral("Smart Auto Stop: started or stopped by hand, no longer held "
                                    "stopped"));
}

void SmartAutoStopManager::onConnectivityChanged()
{
    if (m_services.config.vpnSetting()->value().smartAutoStop)
        debouncedCheckCurrentNetwork();
}

void SmartAutoStopManager::debouncedCheckCurrentNetwork()
{
    // Each call takes a new number, which outdates the timers before it: after three quick events
    // the timers holding 1 and 2 only log, and the one holding 3 starts the check.
    const int generation = ++m_checkGeneration;
    QTimer::singleShot(Timings::current().smartAutoStopCheck, this, [this, generation] {
        if (generation != m_checkGeneration) {
            CommonPrint::log(QStringLiteral("Smart Auto Stop: Skipping outdated network check"));
            return;
        }
        startDetached(checkCurrentNetwork(), QStringLiteral("[SmartAutoStop]"));
    });
}

void SmartAutoStopManager::onSettingsChanged(const VpnProps &props)
{
    const bool relevant = props.smartAutoStop != m_previousProps.smartAutoStop ||
                          props.smartAutoStopNetworks != m_previousProps.smartAutoStopNetworks;
    // Stored before the early return, so the next change is compared with the latest settings even
    // when this one did not matter.
    m_previousProps = props;
    if (!relevant)
        return;
    if (props.smartAutoStop) {
        startDetached(checkCurrentNetwork(), QStringLiteral("[SmartAutoStop]"));
        return;
    }
    if (m_services.state.isSmartStopped()) {
        // Turning the feature off while it holds proxying stopped starts proxying again.
        m_services.state.setSmartStopped(false);
        startDetached(restartVpn(), QStringLiteral("[SmartAutoStop]"));
    }
}

QCoro::Task<> SmartAutoStopManager::checkCurrentNetwork()
{
    QPointer<SmartAutoStopManager> self(this);
    // The failure is held until checkFinished has been emitted, so the signal goes out on a
    // failing check too, and is then passed on to the awaiting caller.
    std::exception_ptr failure;
    try {
        co_await checkUnderLock();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        emit checkFinished();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SmartAutoStopManager::checkUnderLock()
{
    QPointer<SmartAutoStopManager> self(this);
    // The guard lives until this coroutine returns, so it also covers the stop or start at the
    // end: the next check begins only after that has finished.
    const AsyncLock::Guard guard = co_await m_lock.lock();
    if (!self)
        co_return;
    // Read once the lock is held, because the settings may have changed while this check waited
    // for it.
    const VpnProps props = m_services.config.vpnSetting()->value();
    if (!props.smartAutoStop || props.smartAutoStopNetworks.isEmpty())
        co_return;
    const bool stopped = m_services.state.isSmartStopped();
    const QString address = co_await m_seams.localIp();
    if (!self)
        co_return;
    // Without an address nothing can be matched, so a machine that is briefly offline keeps its
    // state: proxying that is held stopped stays stopped.
    if (address.isEmpty()) {
        CommonPrint::log(QStringLiteral("Smart Auto Stop: No IP found. Skipping."));
        co_return;
    }
    const bool match = NetworkMatcher::matchAny(address, props.smartAutoStopNetworks);
    CommonPrint::log(QStringLiteral("SmartAutoStop: IPs=") + address +
                     QStringLiteral(", RuleMatch=") + boolText(match) +
                     QStringLiteral(", SmartStopped=") + boolText(stopped));
    // Acts only where the match and the flag disagree: a match with the flag clear stops, no match
    // with the flag set starts, and the other two pairs need no change.
    if (match && !stopped) {
        // Proxying is off: nothing to stop, and the flag stays clear.
        if (!m_services.app.runTime()->value() && !m_services.state.isStart())
            co_return;
        m_services.state.setSmartStopped(true);
        CommonPrint::log(QStringLiteral("Smart Auto Stop: Stopping ..."));
        co_await act(false);
    } else if (!match && stopped) {
        m_services.state.setSmartStopped(false);
        CommonPrint::log(QStringLiteral("Smart Auto Stop: Restarting ..."));
        co_await restartVpn();
    }
}

QCoro::Task<> SmartAutoStopManager::restartVpn()
{
    co_await act(true);
}

QCoro::Task<> SmartAutoStopManager::act(bool start)
{
    QPointer<SmartAutoStopManager> self(this);
    // The run time can change while updateStatus() is under way. Without this mark
    // onRunningChanged() would take the manager's own stop for one by hand and clear the flag, and
    // leaving the network would no longer start proxying.
    m_acting = true;
    std::exception_ptr failure;
    try {
        co_await m_services.operations.updateStatus(start);
    } catch (...) {
        // Caught so that m_acting is reset after a failure as well; left set, it would hide later
        // starts and stops by hand.
        failure = std::current_exception();
    }
    if (self)
        m_acting = false;
    if (failure)
        std::rethrow_exception(failure);
}
