#include "common/platform/exit_watchdog.h"

#include <cstdio>
#include <cstdlib>

ExitWatchdog::ExitWatchdog(std::chrono::milliseconds grace, int exitCode)
{
    m_thread = std::thread([this, grace, exitCode] {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_disarmed; }))
            return;
        // Skips what is left of the teardown and every exit handler: only the output is kept.
        std::fflush(nullptr);
        std::_Exit(exitCode);
    });
}

ExitWatchdog::~ExitWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_disarmed = true;
    }
    m_wake.notify_all();
    m_thread.join();
}
