#pragma once

#include "models/fixed_list.h"

#include <QList>
#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>

// Whether a value given to a cell is the value it already holds. Numbers, booleans and
// enumeration members count as the same when equal. Texts, records and collections count as
// the same only when they are the very same value: a copy that shares the text's or list's
// data, the cell's own stored value, or the same bounded list. An equal record built anew is
// a change, so a settings page that stores a rebuilt record is always heard.
namespace cell_identity {

template <typename T> bool same(const T &previous, const T &next)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return previous == next;
    else
        return &previous == &next;
}

inline bool same(const QString &previous, const QString &next)
{
    return previous.size() == next.size() && previous.constData() == next.constData();
}

template <typename T> bool same(const QList<T> &previous, const QList<T> &next)
{
    return previous.size() == next.size() && previous.constData() == next.constData();
}

template <typename T> bool same(const FixedList<T> &previous, const FixedList<T> &next)
{
    return previous == next;
}

template <typename T> bool same(const std::optional<T> &previous, const std::optional<T> &next)
{
    if (!previous || !next)
        return previous.has_value() == next.has_value();
    return same(*previous, *next);
}

} // namespace cell_identity
