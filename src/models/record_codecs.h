#pragma once

// The application's value types in the record toolkit: enumerations by their stored texts,
// ResultType by its integer, ISO date-times, and the rules its records share.

#include "enum/enums.h"
#include "models/iso_date_time.h"
#include "models/record/codec.h"
#include "models/record/fields.h"

#include <QDateTime>

#include <exception>
#include <string>

template <typename T>
concept StoredEnumeration = std::is_enum_v<T> && requires
{
    EnumInfo<T>::names;
};

// "Mode.rule" in string forms.
template <StoredEnumeration E> QString recordText(E value)
{
    return QString::fromStdString(enumToString(value));
}
inline QString recordText(const QDateTime &time)
{
    return formatIsoDateTime(time);
}

namespace record {

template <StoredEnumeration E> struct Codec<E> {
    static void read(JsonValue v, E &out)
    {
        if (!v.isString())
            typeError("String", v);
        out = enumFromStored<E>(v.string());
    }
    static void write(JsonWriter &w, E v) { w.string(enumStoredText(v)); }
};

// ResultType is stored as the integers 0 (success) and -1 (error), compared as numbers.
template <> struct Codec<ResultType> {
    static void read(JsonValue v, ResultType &out);
    static void write(JsonWriter &w, ResultType v) { w.integer(v == ResultType::success ? 0 : -1); }
};

// ISO-8601 date-times (iso_date_time.h); a text that does not parse fails the read.
template <> struct Codec<QDateTime> {
    static void read(JsonValue v, QDateTime &out);
    static void write(JsonWriter &w, const QDateTime &v) { w.string(formatIsoDateTime(v)); }
};

} // namespace record

// Logs "<tag> section "<section>" is unreadable, using its defaults: <error>".
void warnSectionFallback(const char *tag, std::string_view section, const std::exception &error);

// Rules of the application's records.
namespace rules {

using record::Field;
using record::JsonValue;
using record::Table;

// Must be present; a missing enumeration lists its stored texts.
struct Required : record::Required {
    template <typename T> static void absent(T &, const Field &field) { missing<T>(field); }
    template <typename T> [[noreturn]] static void missing(const Field &field)
    {
        if constexpr (StoredEnumeration<T>)
            throwEnumValueMissing<T>();
        else
            record::Required::missing<T>(field);
    }
};

// A stored section that must not cost the user the rest of the record: a value that is no
// object fails the enclosing read; any failure inside keeps the section's default (never
// field by field) and warns with the table's tag.
struct Section : record::Plain {
    template <typename T>
    static void read(JsonValue v, T &out, const Field &field, const Table &table)
    {
        if (!v.isObject())
            record::typeError("Map<String, dynamic>", v);
        T value;
        try {
            record::Codec<T>::read(v, value);
        } catch (const std::exception &error) {
            warnSectionFallback(table.tag, field.wire, error);
            return;
        }
        out = std::move(value);
    }
};

// An enumeration whose unrecognised texts stand for `Unknown`; a value of the wrong kind
// still fails.
template <auto Unknown> struct LenientEnum : record::Plain {
    template <typename E> static void read(JsonValue v, E &out, const Field &, const Table &)
    {
        if (!v.isString())
            record::typeError("String", v);
        out = enumTryFromStored<E>(v.string()).value_or(Unknown);
    }
};

// Shown as "<hidden>" when set, so that logs never carry it.
struct Hidden : record::Plain {
    template <typename T> static QString text(const std::optional<T> &v)
    {
        return v ? QStringLiteral("<hidden>") : QStringLiteral("null");
    }
};

} // namespace rules
