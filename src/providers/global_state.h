#pragma once

#include "models/app_state.h"
#include "models/config.h"

#include <utility>

// Owner of the current configuration and runtime state. Both are values: readers get the
// current record, writers replace it (whole, or one field at a time through the state
// cells). Used on the interface thread only.
class GlobalState {
public:
    const Config &config() const { return m_config; }
    void setConfig(Config config) { m_config = std::move(config); }

    const AppState &appState() const { return m_appState; }
    void setAppState(AppState state) { m_appState = std::move(state); }

    // One field of the configuration or of the runtime state.
    template <typename T> const T &field(T Config::*member) const { return m_config.*member; }
    template <typename T> const T &field(T AppState::*member) const { return m_appState.*member; }

    // Replaces one field; the rest of the record stays as it is.
    template <typename T> void setField(T Config::*member, T value)
    {
        m_config.*member = std::move(value);
    }
    template <typename T> void setField(T AppState::*member, T value)
    {
        m_appState.*member = std::move(value);
    }

private:
    Config m_config;
    AppState m_appState;
};
