/*
 * Writes the core's pushes into the state cells; a loaded provider changes nothing here.
 */
#include "controller/core_message_listener.h"

#include "providers/app_state_cells.h"

CoreMessageListener::CoreMessageListener(AppStateCells &cells)
    : m_cells(cells)
{
}

void CoreMessageListener::onLog(const Log &log)
{
    FixedList<Log> logs = m_cells.logs()->value();
    logs.add(log);
}

void CoreMessageListener::onDelay(const Delay &delay)
{
    // The map is edited as a copy and set back whole; a later result for the same URL and name
    // replaces the earlier one.
    DelayMap delays = m_cells.delayDataSource()->value();
    delays[delay.url][delay.name] = delay.value;
    m_cells.delayDataSource()->setValue(delays);
}

void CoreMessageListener::onRequest(const TrackerInfo &request)
{
    FixedList<TrackerInfo> requests = m_cells.requests()->value();
    requests.add(request);
}

void CoreMessageListener::onLoaded(const QString &) {}
