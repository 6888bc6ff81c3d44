#include "controller/panel_preferences_adapter.h"

#include "common/config/preferences_store.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

PanelPreferencesAdapter::PanelPreferencesAdapter(PreferencesStore *store)
    : m_store(store)
{
}

PreferencesStore &PanelPreferencesAdapter::store() const
{
    if (!m_store)
        throw std::runtime_error("the preferences store is not available");
    return *m_store;
}

QCoro::Task<std::optional<nlohmann::ordered_json>> PanelPreferencesAdapter::value(QString key)
{
    co_return store().value(key);
}

QCoro::Task<> PanelPreferencesAdapter::setValue(QString key, nlohmann::ordered_json value)
{
    PreferencesStore &target = store();
    bool written = false;
    if (value.is_string())
        written = co_await target.setString(key, QString::fromStdString(value.get<std::string>()));
    else if (value.is_boolean())
        written = co_await target.setBool(key, value.get<bool>());
    else if (value.is_number_integer())
        written = co_await target.setInt(key, value.get<std::int64_t>());
    else if (value.is_number())
        written = co_await target.setDouble(key, value.get<double>());
    else
        throw std::invalid_argument("the panel keeps only texts, switches and numbers");
    if (!written)
        throw std::runtime_error("the preferences file could not be written");
}

QCoro::Task<> PanelPreferencesAdapter::remove(QString key)
{
    const bool removed = co_await store().remove(key);
    if (!removed)
        throw std::runtime_error("the preferences file could not be written");
}
