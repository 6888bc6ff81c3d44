#pragma once

#include "plugins/hot_key_platform.h"

#include <QList>

#include <optional>
#include <utility>

// Test double of the hot-key plug-in: keeps what is registered, counts the releases, presses
// keys on request and refuses the usage codes it is told to.
class RecordingHotKeyPlatform final : public HotKeyPlatform {
public:
    struct Entry {
        SystemHotKey key;
        Handler onPressed;
    };

    QCoro::Task<> unregisterAll() override;
    QCoro::Task<> registerHotKey(SystemHotKey key, Handler onPressed) override;

    const QList<Entry> &registered() const { return m_registered; }
    int unregisterCount() const { return m_unregisterCount; }
    int registerCount() const { return m_registerCount; }
    void refuse(std::uint32_t usageCode) { m_refused.append(usageCode); }

    // Runs the handler of the first registration of that key and modifier set; false when
    // nothing is registered so.
    bool press(std::uint32_t usageCode, const QList<KeyboardModifier> &modifiers);

private:
    QList<Entry> m_registered;
    QList<std::uint32_t> m_refused;
    int m_unregisterCount = 0;
    int m_registerCount = 0;
};
