#pragma once

#include "models/record/codec.h"
#include "models/record_string.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// A map from text keys that keeps the order in which keys were first inserted; that order
// is the order of the JSON object it is written to. Setting an existing key keeps its
// place. Two maps are equal when they hold the same keys with equal values, whatever the
// order. Lookups are linear: these maps hold a handful to a few hundred entries.
template <typename V> class OrderedMap {
public:
    using Entry = std::pair<QString, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries)
    {
        for (const auto &[key, value] : entries)
            insert(key, value);
    }

    void insert(const QString &key, V value)
    {
        if (auto *existing = findMutable(key))
            *existing = std::move(value);
        else
            m_entries.emplace_back(key, std::move(value));
    }

    bool remove(const QString &key)
    {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry &e) { return e.first == key; });
        if (it == m_entries.end())
            return false;
        m_entries.erase(it);
        return true;
    }

    const V *find(const QString &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }

    bool contains(const QString &key) const { return find(key) != nullptr; }
    V value(const QString &key, V fallback = V()) const
    {
        const V *found = find(key);
        return found ? *found : fallback;
    }

    QStringList keys() const
    {
        QStringList out;
        for (const auto &entry : m_entries)
            out << entry.first;
        return out;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const std::vector<Entry> &entries() const { return m_entries; }

    bool operator==(const OrderedMap &other) const
    {
        if (m_entries.size() != other.m_entries.size())
            return false;
        return std::all_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
            const V *theirs = other.find(entry.first);
            return theirs && *theirs == entry.second;
        });
    }

    // "{key: value, ...}" in insertion order.
    QString toString() const
    {
        QStringList parts;
        for (const auto &[key, value] : m_entries)
            parts << key + QStringLiteral(": ") + RecordString::format(value);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }

private:
    V *findMutable(const QString &key)
    {
        for (auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }

    std::vector<Entry> m_entries;
};

namespace record {
// A JSON object whose every value reads with V's own reader; written key by key in order.
template <typename V> struct Codec<OrderedMap<V>> {
    static void read(JsonValue v, OrderedMap<V> &out)
    {
        if (!v.isObject())
            typeError("Map<String, dynamic>", v);
        out = OrderedMap<V>();
        v.forEachMember([&](std::string_view key, JsonValue item) {
            V value{};
            Codec<V>::read(item, value);
            out.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(value));
        });
    }
    static void write(JsonWriter &w, const OrderedMap<V> &v)
    {
        w.beginObject(std::size_t(v.size()));
        for (const auto &[key, value] : v) {
            w.key(key);
            Codec<V>::write(w, value);
        }
        w.endObject();
    }
};
} // namespace record
