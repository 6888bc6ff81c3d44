#pragma once

#include "ostrel_panel/storage/panel_preferences_store.h"

#include <nlohmann/json.hpp>

#include <map>

// A preferences store that keeps its values in memory (tests, and the fallback before the
// application installs its own).
class MemoryPreferencesStore : public PanelPreferencesStore {
public:
    QCoro::Task<std::optional<nlohmann::ordered_json>> value(QString key) override;
    // True unless writes are set to lag.
    QCoro::Task<bool> setValue(QString key, nlohmann::ordered_json value) override;
    QCoro::Task<> remove(QString key) override;

    // Synchronous access for tests.
    const std::map<QString, nlohmann::ordered_json> &values() const { return m_values; }
    void put(const QString &key, nlohmann::ordered_json value) { m_values[key] = std::move(value); }
    // When set, every operation fails as an unreadable store would.
    void setFailing(bool failing) { m_failing = failing; }
    // When set, values are kept but said not to be stored yet, as a full disk would have it.
    void setWritesLag(bool lag) { m_lag = lag; }

private:
    void check() const;

    std::map<QString, nlohmann::ordered_json> m_values;
    bool m_failing = false;
    bool m_lag = false;
};
