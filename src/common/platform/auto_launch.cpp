/*
 * Reads the current launch-at-startup state before changing it, so a setting that is already right
 * is not written again.
 */
#include "common/platform/auto_launch.h"

#include "common/platform/launch_at_startup.h"

AutoLaunch::AutoLaunch(LaunchAtStartup &system)
    : m_system(system)
{
}

bool AutoLaunch::isEnable() const
{
    return m_system.isEnabled();
}

bool AutoLaunch::enable()
{
    if (!m_system.isEnabled())
        m_system.setEnabled(true);
    // Reached unless a call above throws, so failure shows as an exception and not as false.
    return true;
}

bool AutoLaunch::disable()
{
    if (m_system.isEnabled())
        m_system.setEnabled(false);
    return true;
}

void AutoLaunch::updateStatus(bool wanted)
{
    if (isEnable() == wanted)
        return;
    if (wanted)
        enable();
    else
        disable();
}
