/*
 * Picks the reader and writer of a value at compile time from its C++ type. Lists, maps and
 * optionals call the codec of their element, so nested types such as an optional list of records
 * need no code of their own. Records leave through readJson and writeJson, whose field tables come
 * back here for each member. A failure travels up as an exception through all these levels, and a
 * container being filled may then hold only part of the input.
 */
#pragma once

#include "models/record/json_value.h"
#include "models/record/json_writer.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

// How each value type reads from a JsonValue and writes to a JsonWriter. A value of the
// wrong JSON kind fails with JsonTypeError naming the expected type; numbers read into
// integers drop their fraction and are clamped to the integer's range. Readers replace
// what `out` held.
namespace record {

// Left undefined on purpose of the language rule: a type without a specialisation below does not
// compile.
template <typename T> struct Codec;

// A record reads and writes through its field table (fields.h).
template <typename R>
concept Record = requires(JsonValue json, R &value, JsonWriter &out, const R &in)
{
    readJson(json, value);
    writeJson(out, in);
};

template <> struct Codec<bool> {
    static void read(JsonValue v, bool &out)
    {
        if (!v.isBool())
            typeError("bool", v);
        out = v.boolean();
    }
    static void write(JsonWriter &w, bool v) { w.boolean(v); }
};

// Every integer type but bool, which accepts only JSON booleans.
template <std::integral T>
requires(!std::same_as<T, bool>) struct Codec<T> {
    static void read(JsonValue v, T &out)
    {
        using Limits = std::numeric_limits<T>;
        switch (v.kind()) {
        case JsonValue::Kind::Unsigned: {
            const auto u = v.uint64();
            // The comparison is made in 64 bits before narrowing: 3000000000 read into a 32-bit
            // int gives 2147483647 instead of wrapping.
            out = u > static_cast<std::uint64_t>(Limits::max()) ? Limits::max() : static_cast<T>(u);
            return;
        }
        case JsonValue::Kind::Int: {
            const auto i = v.int64();
            // Signed types clamp at both ends; for unsigned types a negative number becomes 0, so
            // -5 gives 0.
            if constexpr (std::is_signed_v<T>)
                out = static_cast<T>(std::clamp<std::int64_t>(i, Limits::min(), Limits::max()));
            else
                out = i < 0 ? T(0) : static_cast<T>(i);
            return;
        }
        case JsonValue::Kind::Float: {
            const double d = v.number();
            // NaN and the infinities fail like a wrong kind instead of being clamped.
            if (!std::isfinite(d))
                typeError("int", v);
            // Both ends are tested before the cast, which is undefined for a double out of range.
            // For 64-bit types the maximum rounds up to a power of two as a double, and >= catches
            // that value too.
            if (d <= static_cast<double>(Limits::min()))
                out = Limits::min();
            else if (d >= static_cast<double>(Limits::max()))
                out = Limits::max();
            else
                out = static_cast<T>(std::trunc(d));
            return;
        }
        default:
            typeError("int", v);
        }
    }
    static void write(JsonWriter &w, T v)
    {
        // Unsigned values have their own call because those above the signed 64-bit maximum would
        // not survive a signed one.
        if constexpr (std::is_signed_v<T>)
            w.integer(v);
        else
            w.unsignedInteger(v);
    }
};

template <> struct Codec<double> {
    static void read(JsonValue v, double &out)
    {
        if (!v.isNumber())
            typeError("double", v);
        out = v.number();
    }
    static void write(JsonWriter &w, double v) { w.number(v); }
};

template <> struct Codec<QString> {
    static void read(JsonValue v, QString &out)
    {
        if (!v.isString())
            typeError("String", v);
        const auto text = v.string();
        // The explicit length keeps a text with an embedded zero character whole.
        out = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    static void write(JsonWriter &w, const QString &v) { w.string(v); }
};

template <> struct Codec<QStringList> {
    static void read(JsonValue v, QStringList &out)
    {
        if (!v.isArray())
            typeError("List<String>", v);
        out.clear();
        out.reserve(qsizetype(v.size()));
        // Each element is read in place and must be a string: ["a", 1] fails as a whole, with the
        // list already cleared and partly filled.
        v.forEachItem([&](JsonValue item) { Codec<QString>::read(item, out.emplace_back()); });
    }
    static void write(JsonWriter &w, const QStringList &v)
    {
        w.beginArray(std::size_t(v.size()));
        for (const auto &item : v)
            w.string(item);
        w.endArray();
    }
};

// Any JSON value, kept as a tree.
template <> struct Codec<Json> {
    // The bodies are in fields.cpp, which includes the full nlohmann header.
    static void read(JsonValue v, Json &out);
    static void write(JsonWriter &w, const Json &v);
};

template <Record R> struct Codec<R> {
    static void read(JsonValue v, R &out)
    {
        // Reading a table leaves fields with absent keys as they are, so without this reset a
        // reused record would keep values from its previous content.
        out = R();
        readJson(v, out);
    }
    static void write(JsonWriter &w, const R &v) { writeJson(w, v); }
};

// Shared body for std::vector and QList. The element codec is chosen by T, so lists of lists or of
// records work too.
template <typename List, typename T> struct ListCodec {
    static void read(JsonValue v, List &out)
    {
        if (!v.isArray())
            typeError("List<dynamic>", v);
        out.clear();
        out.reserve(static_cast<typename List::size_type>(v.size()));
        v.forEachItem([&](JsonValue item) { Codec<T>::read(item, out.emplace_back()); });
    }
    static void write(JsonWriter &w, const List &v)
    {
        w.beginArray(std::size_t(v.size()));
        for (const auto &item : v)
            Codec<T>::write(w, item);
        w.endArray();
    }
};

template <typename T> struct Codec<std::vector<T>> : ListCodec<std::vector<T>, T> {
};
// Where QStringList is the same type as QList<QString>, its full specialisation above is the one
// chosen.
template <typename T> struct Codec<QList<T>> : ListCodec<QList<T>, T> {
};

// Maps with text keys, read and written entry by entry.
template <typename T> struct Codec<std::map<QString, T>> {
    static void read(JsonValue v, std::map<QString, T> &out)
    {
        if (!v.isObject())
            typeError("Map<String, dynamic>", v);
        out.clear();
        v.forEachMember([&](std::string_view key, JsonValue item) {
            T value{};
            Codec<T>::read(item, value);
            // A key handed over twice keeps its last value. The map sorts its keys, so writing
            // follows key order and not the order read.
            out.insert_or_assign(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                 std::move(value));
        });
    }
    static void write(JsonWriter &w, const std::map<QString, T> &v)
    {
        w.beginObject(std::size_t(v.size()));
        for (const auto &[key, item] : v) {
            w.key(key);
            Codec<T>::write(w, item);
        }
        w.endObject();
    }
};

template <typename T> struct Codec<std::optional<T>> {
    static void read(JsonValue v, std::optional<T> &out)
    {
        // Only an absent or null value empties the optional; a wrong kind still fails in T's
        // codec.
        if (!v.present()) {
            out.reset();
            return;
        }
        // Read into a local first, so `out` keeps its old value when T's codec throws.
        T value{};
        Codec<T>::read(v, value);
        out = std::move(value);
    }
    static void write(JsonWriter &w, const std::optional<T> &v)
    {
        // A record has already written the key by now, so null has to follow it; leaving the key
        // out is decided earlier, by the field's `writes`.
        if (v)
            Codec<T>::write(w, *v);
        else
            w.null();
    }
};

// Reads a value of any type with a codec: records, lists, maps, texts, numbers.
template <typename T> T readValue(JsonValue json)
{
    T value{};
    Codec<T>::read(json, value);
    return value;
}

} // namespace record
