#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The key-value preferences store that the panel's plain keys live in. The application
// installs one over its own preferences store; a store that cannot be read fails its
// operations.
class PanelPreferencesStore {
public:
    virtual ~PanelPreferencesStore() = default;

    virtual QCoro::Task<std::optional<nlohmann::ordered_json>> value(QString key) = 0;
    // Whether the value is where the next run reads it: a store that holds it for now and
    // writes it later (its file cannot be written yet) says false.
    virtual QCoro::Task<bool> setValue(QString key, nlohmann::ordered_json value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};
