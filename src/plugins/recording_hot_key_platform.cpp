/*
 * Stands in for a real hot-key platform by keeping registrations in memory, so a test can register
 * keys, press them and read the counts without a display.
 */
#include "plugins/recording_hot_key_platform.h"

#include <stdexcept>

QCoro::Task<> RecordingHotKeyPlatform::unregisterAll()
{
    ++m_unregisterCount;
    m_registered.clear();
    co_return;
}

QCoro::Task<> RecordingHotKeyPlatform::registerHotKey(SystemHotKey key, Handler onPressed)
{
    // Counted before the refusal check, so a refused attempt raises the count yet adds no entry.
    ++m_registerCount;
    if (m_refused.contains(key.usageCode))
        throw std::runtime_error("the key is held by another program");
    m_registered.append(Entry{std::move(key), std::move(onPressed)});
    co_return;
}

bool RecordingHotKeyPlatform::press(std::uint32_t usageCode,
                                    const QList<KeyboardModifier> &modifiers)
{
    for (const Entry &entry : m_registered) {
        if (entry.key.usageCode == usageCode && entry.key.modifiers == modifiers) {
            entry.onPressed();
            return true;
        }
    }
    return false;
}
