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

// A value the file could not take yet is kept all the same: the store writes it again until
// the file has it, and tells the user meanwhile. What the user asked for (a logout, a login)
// is not undone for it.
QCoro::Task<bool> PanelPreferencesAdapter::setValue(QString key, nlohmann::ordered_json value)
{
    PreferencesStore &target = store();
    if (value.is_string())
        co_return co_await target.setString(key, QString::fromStdString(value.get<std::string>()));
    if (value.is_boolean())
        co_return co_await target.setBool(key, value.get<bool>());
    if (value.is_number_integer())
        co_return co_await target.setInt(key, value.get<std::int64_t>());
    if (value.is_number())
        co_return co_await target.setDouble(key, value.get<double>());
    throw std::invalid_argument("the panel keeps only texts, switches and numbers");
}

QCoro::Task<> PanelPreferencesAdapter::remove(QString key)
{
    PreferencesStore &target = store();
    if (target.contains(key))
        co_await target.remove(key);
}
