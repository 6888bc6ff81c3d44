#pragma once

#include "models/hot_key_action.h"

class ConfigCells;

// The stored global hot keys: at most one binding per action. A binding without a key or
// without a modifier stays stored but is not registered.
class HotKeyBindings {
public:
    // `config` must outlive this object.
    explicit HotKeyBindings(ConfigCells &config);

    // Replaces the binding of the same action, or appends it. Conflicts are the recorder's
    // to refuse.
    void updateOrAddHotKeyAction(const HotKeyAction &binding);

private:
    ConfigCells &m_config;
};
