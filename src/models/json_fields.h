#pragma once

#include "enum/enums.h"
#include "models/iso_date_time.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// Reading and writing record fields. Every record reader follows the same rules:
// an absent or null key gives the field's default; a present value of the wrong JSON kind
// fails the whole read with JsonTypeError; enumeration texts are strict (EnumArgumentError);
// numbers read into integers drop their fraction. Writers write every field, nulls included.

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a record from its JSON object; specialised by each record.
template <typename T> T fromJson(const Json &json);

namespace json_fields {

template <typename T> struct Codec; // how one value type reads from and writes to JSON

template <typename T>
concept Enumeration = std::is_enum_v<T> && requires
{
    EnumInfo<T>::names;
};

// A record declares `Json toJson(const R &)` and specialises `template <> R fromJson<R>(const
// Json &)` next to its struct.
template <typename T>
concept Record = std::is_class_v<T> && requires(const T &value)
{
    {
        toJson(value)
        } -> std::same_as<Json>;
};

[[noreturn]] inline void typeError(const char *expected, const Json &value)
{
    throw JsonTypeError(std::string("type '") + value.type_name() + "' is not a subtype of type '" +
                        expected + "'");
}

template <> struct Codec<bool> {
    static bool read(const Json &v)
    {
        if (!v.is_boolean())
            typeError("bool", v);
        return v.get<bool>();
    }
    static Json write(bool v) { return v; }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Codec<T> {
    // Values beyond T's range are clamped to it (converting them would be undefined).
    static T read(const Json &v)
    {
        using Limits = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(Limits::max()) ? Limits::max()
                                                                 : static_cast<T>(u);
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>)
                return static_cast<T>(std::clamp<std::int64_t>(i, Limits::min(), Limits::max()));
            else
                return i < 0 ? T(0) : static_cast<T>(i);
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (!std::isfinite(d))
                typeError("int", v);
            if (d <= static_cast<double>(Limits::min()))
                return Limits::min();
            if (d >= static_cast<double>(Limits::max()))
                return Limits::max();
            return static_cast<T>(std::trunc(d));
        }
        typeError("int", v);
    }
    static Json write(T v) { return v; }
};

template <> struct Codec<double> {
    static double read(const Json &v)
    {
        if (!v.is_number())
            typeError("double", v);
        return v.get<double>();
    }
    static Json write(double v) { return v; }
};

template <> struct Codec<QString> {
    static QString read(const Json &v)
    {
        if (!v.is_string())
            typeError("String", v);
        return QString::fromStdString(v.get<std::string>());
    }
    static Json write(const QString &v) { return v.toStdString(); }
};

template <> struct Codec<QStringList> {
    static QStringList read(const Json &v)
    {
        if (!v.is_array())
            typeError("List<String>", v);
        QStringList out;
        for (const auto &item : v)
            out << Codec<QString>::read(item);
        return out;
    }
    static Json write(const QStringList &v)
    {
        Json out = Json::array();
        for (const auto &item : v)
            out.push_back(item.toStdString());
        return out;
    }
};

// ISO-8601 date-times (iso_date_time.h); a text that does not parse fails the read.
template <> struct Codec<QDateTime> {
    static QDateTime read(const Json &v)
    {
        const QString text = Codec<QString>::read(v);
        const auto time = parseIsoDateTime(text);
        if (!time)
            throw JsonTypeError("Invalid date format " + text.toStdString());
        return *time;
    }
    static Json write(const QDateTime &v) { return formatIsoDateTime(v).toStdString(); }
};

template <> struct Codec<Json> {
    static Json read(const Json &v) { return v; }
    static Json write(const Json &v) { return v; }
};

template <Enumeration E> struct Codec<E> {
    static E read(const Json &v)
    {
        if (!v.is_string())
            typeError("String", v);
        return enumFromStored<E>(v.get<std::string>());
    }
    static Json write(E v) { return std::string(enumStoredText(v)); }
};

// ResultType is stored as the integers 0 (success) and -1 (error), compared as numbers.
template <> struct Codec<ResultType> {
    static ResultType read(const Json &v)
    {
        if (!v.is_number())
            typeError("int", v);
        if (v == 0)
            return ResultType::success;
        if (v == -1)
            return ResultType::error;
        throw EnumArgumentError("`" + v.dump() + "` is not one of the supported values: " +
                                enum_detail::join(EnumStored<ResultType>::texts));
    }
    static Json write(ResultType v) { return v == ResultType::success ? 0 : -1; }
};

template <Record R> struct Codec<R> {
    static R read(const Json &v)
    {
        if (!v.is_object())
            typeError("Map<String, dynamic>", v);
        return fromJson<R>(v);
    }
    static Json write(const R &v) { return toJson(v); }
};

template <typename T> struct Codec<std::vector<T>> {
    static std::vector<T> read(const Json &v)
    {
        if (!v.is_array())
            typeError("List<dynamic>", v);
        std::vector<T> out;
        out.reserve(v.size());
        for (const auto &item : v)
            out.push_back(Codec<T>::read(item));
        return out;
    }
    static Json write(const std::vector<T> &v)
    {
        Json out = Json::array();
        out.get_ref<Json::array_t &>().reserve(v.size());
        for (const auto &item : v)
            out.push_back(Codec<T>::write(item));
        return out;
    }
};

// Maps with text keys, read and written entry by entry.
template <typename T> struct Codec<std::map<QString, T>> {
    static std::map<QString, T> read(const Json &v)
    {
        if (!v.is_object())
            typeError("Map<String, dynamic>", v);
        std::map<QString, T> out;
        for (const auto &[key, item] : v.items())
            out.emplace(QString::fromStdString(key), Codec<T>::read(item));
        return out;
    }
    static Json write(const std::map<QString, T> &v)
    {
        Json out = Json::object();
        for (const auto &[key, item] : v)
            out[key.toStdString()] = Codec<T>::write(item);
        return out;
    }
};

template <typename T> struct Codec<std::optional<T>> {
    static std::optional<T> read(const Json &v)
    {
        if (v.is_null())
            return std::nullopt;
        return Codec<T>::read(v);
    }
    static Json write(const std::optional<T> &v) { return v ? Codec<T>::write(*v) : Json(nullptr); }
};

} // namespace json_fields

// Reads `key` of `object`: absent or null gives `fallback`.
template <typename T> T readField(const Json &object, const char *key, T fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return json_fields::Codec<T>::read(*it);
}

// Reads an enumeration field whose unrecognised texts stand for one member (`unknown`);
// absent or null gives `fallback`, a value of the wrong kind still fails.
template <json_fields::Enumeration E>
E readLenientEnum(const Json &object, const char *key, E fallback, E unknown)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        json_fields::typeError("String", *it);
    return enumTryFromStored<E>(it->template get<std::string>()).value_or(unknown);
}

// Reads a field that has no default and must be present.
template <typename T> T readRequired(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if constexpr (json_fields::Enumeration<T>)
            throwEnumValueMissing<T>();
        else
            throw JsonTypeError(std::string("Null check operator used on a null value: ") + key);
    }
    return json_fields::Codec<T>::read(*it);
}

// Reads an optional field: absent or null stays absent.
template <typename T> std::optional<T> readOptional(const Json &object, const char *key)
{
    return readField<std::optional<T>>(object, key, std::nullopt);
}

// Builds a JSON object key by key, in writing order. Much cheaper than a braced list of
// pairs, which builds a temporary array for every key. Keys must be distinct.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(std::size_t fields = 0)
        : m_json(Json::object())
    {
        m_json.get_ref<Json::object_t &>().reserve(fields);
    }

    JsonObjectWriter &field(const char *key, Json value)
    {
        m_json.get_ref<Json::object_t &>().emplace_back(key, std::move(value));
        return *this;
    }

    Json take() { return std::move(m_json); }

private:
    Json m_json;
};

template <typename T> Json writeValue(const T &value)
{
    return json_fields::Codec<T>::write(value);
}

// Every record reader starts here: the input must be a JSON object.
inline void requireObject(const Json &json)
{
    if (!json.is_object())
        json_fields::typeError("Map<String, dynamic>", json);
}
