#pragma once

#include "models/record/codec.h"
#include "models/record_string.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// A set that keeps its elements in the order of their first insertion; that order is the
// order of the JSON list it is written to. Two sets are equal when they hold the same
// elements, whatever the order.
template <typename T> class OrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items)
    {
        for (const auto &item : items)
            insert(item);
    }

    // False when the element was already there.
    bool insert(T item)
    {
        if (contains(item))
            return false;
        m_items.push_back(std::move(item));
        return true;
    }

    bool remove(const T &item)
    {
        const auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        return true;
    }

    bool contains(const T &item) const
    {
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const std::vector<T> &items() const { return m_items; }

    bool operator==(const OrderedSet &other) const
    {
        return m_items.size() == other.m_items.size() &&
               std::all_of(m_items.begin(), m_items.end(),
                           [&](const T &item) { return other.contains(item); });
    }

    // "{a, b}" in insertion order.
    QString toString() const
    {
        QStringList parts;
        for (const auto &item : m_items)
            parts << RecordString::format(item);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }

private:
    std::vector<T> m_items;
};

namespace record {
// A JSON list whose elements read with T's own reader; an element given twice counts once.
template <typename T> struct Codec<OrderedSet<T>> {
    static void read(JsonValue v, OrderedSet<T> &out)
    {
        if (!v.isArray())
            typeError("List<dynamic>", v);
        out = OrderedSet<T>();
        v.forEachItem([&](JsonValue item) {
            T value{};
            Codec<T>::read(item, value);
            out.insert(std::move(value));
        });
    }
    static void write(JsonWriter &w, const OrderedSet<T> &v)
    {
        w.beginArray(std::size_t(v.size()));
        for (const auto &item : v)
            Codec<T>::write(w, item);
        w.endArray();
    }
};
} // namespace record
