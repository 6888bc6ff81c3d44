#pragma once

#include "enum/enums.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>

// A system-wide hot key: the physical key (USB HID usage code), the modifiers held with it
// and the identifier it is registered under.
struct SystemHotKey {
    std::uint32_t usageCode = 0;
    QList<KeyboardModifier> modifiers;
    QString identifier;

    bool operator==(const SystemHotKey &) const = default;
};

// The hot-key plug-in: keys that reach the application while another one has the focus.
class HotKeyPlatform {
public:
    using Handler = std::function<void()>;

    virtual ~HotKeyPlatform() = default;

    // Releases every hot key this application holds.
    virtual QCoro::Task<> unregisterAll() = 0;
    // Takes the key; `onPressed` runs on the interface thread at every press. Throws
    // std::runtime_error when the key cannot be taken (unknown key, held by another program).
    virtual QCoro::Task<> registerHotKey(SystemHotKey key, Handler onPressed) = 0;
};
