#pragma once

#include "enum/enums.h"
#include "models/record/codec.h"
#include "models/record/record_header.h"
#include "models/record_codecs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>

// Reading and writing values of ordered JSON trees, for code that holds a tree. Every value
// reads with the rules of the record toolkit (models/record/codec.h): an absent or null key
// gives the field's default; a present value of the wrong JSON kind fails the whole read
// with JsonTypeError; enumeration texts are strict (EnumArgumentError); numbers read into
// integers drop their fraction. Writers write every field, nulls included.

namespace json_fields {

template <typename T>
concept Enumeration = StoredEnumeration<T>;

// A record written by hand: `Json toJson(const R &)` and a fromJson<R> specialisation.
template <typename T>
concept Record = std::is_class_v<T> && !record::Record<T> && requires(const T &value)
{
    {
        toJson(value)
        } -> std::same_as<Json>;
};

[[noreturn]] inline void typeError(const char *expected, const Json &value)
{
    record::typeError(expected, record::JsonValue(value));
}

template <typename T> struct Codec {
    static T read(const Json &v)
    {
        T out{};
        record::Codec<T>::read(record::JsonValue(v), out);
        return out;
    }
    static Json write(const T &v)
    {
        Json out;
        record::JsonWriter writer(out);
        record::Codec<T>::write(writer, v);
        return out;
    }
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

} // namespace json_fields

namespace record {
// A record written by hand, inside a record of the toolkit.
template <json_fields::Record R> struct Codec<R> {
    static void read(JsonValue v, R &out) { out = json_fields::Codec<R>::read(v.tree()); }
    static void write(JsonWriter &w, const R &v) { w.value(toJson(v)); }
};
} // namespace record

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
