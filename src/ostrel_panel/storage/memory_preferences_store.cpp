/*
 * Keeps preferences in a map. Every store operation calls check() first, so a store set to fail
 * throws out of the awaited task before the map is read or changed.
 */
#include "ostrel_panel/storage/memory_preferences_store.h"

#include <stdexcept>

void MemoryPreferencesStore::check() const
{
    if (m_failing)
        throw std::runtime_error("preferences store unavailable");
}

QCoro::Task<std::optional<nlohmann::ordered_json>> MemoryPreferencesStore::value(QString key)
{
    check();
    const auto found = m_values.find(key);
    if (found == m_values.end())
        co_return std::nullopt;
    // A copy: QCoro would move the stored value out of an lvalue.
    co_return nlohmann::ordered_json(found->second);
}

QCoro::Task<bool> MemoryPreferencesStore::setValue(QString key, nlohmann::ordered_json value)
{
    check();
    m_values[key] = std::move(value);
    // The value is already in the map here; a lagging store changes only this answer.
    co_return !m_lag;
}

QCoro::Task<> MemoryPreferencesStore::remove(QString key)
{
    check();
    m_values.erase(key);
    co_return;
}
