/*
 * Drives three counters from a single timer, so the slower rates are whole multiples of the
 * counted ticks.
 */
#include "manager/dashboard_refresh_manager.h"

#include "common/async/timings.h"

DashboardRefreshManager::DashboardRefreshManager(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &DashboardRefreshManager::tryTick);
}

void DashboardRefreshManager::start()
{
    if (m_timer.isActive())
        return;
    // Only the phase restarts; the three published counters run on.
    m_tickCount = 0;
    m_timer.start(Timings::current().dashboardTick);
    emit runningChanged();
}

void DashboardRefreshManager::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit runningChanged();
}

void DashboardRefreshManager::tryTick()
{
    if (m_isActive && !m_isActive())
        return;
    // Counted tick 4 bumps tick1s and tick2s, tick 5 tick1s and tick5s, and tick 10 all three.
    ++m_tickCount;
    ++m_tick1s;
    emit tick1sChanged();
    if (m_tickCount % 2 == 0) {
        ++m_tick2s;
        emit tick2sChanged();
    }
    if (m_tickCount % 5 == 0) {
        ++m_tick5s;
        emit tick5sChanged();
    }
}
