#pragma once

// The reading rules of panel records, for their field tables (models/record/fields.h). An
// absent or null key keeps the field's default; a present value of the wrong kind fails the
// whole reading with a PanelFormatError, except under the lenient rules, which never fail.

#include "models/record/fields.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace panel_rules {

using record::Field;
using record::JsonValue;
using record::Table;

// Fails with "<what> should be an object, got <kind>"; a table names its record in `tag`.
[[noreturn]] void notObject(JsonValue value, const QString &what);
void tableNotObject(JsonValue value, const Table &table);
// Fails with "\"<key>\" should be <expected>, got <kind>".
[[noreturn]] void wrongKind(const Field &field, const char *expected, JsonValue value);
// Fails with "\"<key>\" should be a list".
[[noreturn]] void notList(const Field &field);

// A number cut toward zero; nothing for other kinds or numbers beyond the 64-bit range.
std::optional<qint64> truncatedNumber(JsonValue value);
// The text form of any value (strings unquoted).
QString textForm(JsonValue value);
// A number cut toward zero or a decimal text; anything else nothing.
std::optional<qint64> lenientInt(JsonValue value);

// Panel records are only read: their fields are never written.
struct ReadOnly : record::Plain {
    static constexpr bool written = false;
};

// integer: a number cut toward zero.
struct Int : ReadOnly {
    static qint64 integer(JsonValue v, const Field &field);
    static void read(JsonValue v, qint64 &out, const Field &field, const Table &)
    {
        out = integer(v, field);
    }
    static void read(JsonValue v, std::optional<qint64> &out, const Field &field, const Table &)
    {
        out = integer(v, field);
    }
};

// text: a JSON string.
struct Text : ReadOnly {
    static QString string(JsonValue v, const Field &field);
    static void read(JsonValue v, QString &out, const Field &field, const Table &)
    {
        out = string(v, field);
    }
    static void read(JsonValue v, std::optional<QString> &out, const Field &field, const Table &)
    {
        out = string(v, field);
    }
};

// text form: any value written as text.
struct TextForm : ReadOnly {
    static void read(JsonValue v, std::optional<QString> &out, const Field &, const Table &)
    {
        out = textForm(v);
    }
};

// lenient integer: a number cut toward zero or a decimal text; anything else nothing.
struct LenientInt : ReadOnly {
    static void read(JsonValue v, std::optional<qint64> &out, const Field &, const Table &)
    {
        out = lenientInt(v);
    }
    static void read(JsonValue v, qint64 &out, const Field &, const Table &)
    {
        out = lenientInt(v).value_or(0);
    }
};

// flag: true exactly for the boolean true or the number 1.
struct Flag : ReadOnly {
    static bool flag(JsonValue v);
    static void read(JsonValue v, bool &out, const Field &, const Table &) { out = flag(v); }
};

// A secret of a request: written as it is, shown only as present or absent.
struct Secret : record::Plain {
    static QString text(const QString &v)
    {
        return v.isEmpty() ? QStringLiteral("null") : QStringLiteral("<hidden>");
    }
};

// A nested panel record, read by its own table: a value that is no object fails.
struct Object : ReadOnly {
    template <typename R>
    static void read(JsonValue v, std::optional<R> &out, const Field &field, const Table &)
    {
        if (!v.isObject())
            notObject(v, QString::fromUtf8(field.wire.data(), qsizetype(field.wire.size())));
        R value;
        readJson(v, value);
        out = std::move(value);
    }
};

// A list of panel records; an element that is no object fails the reading. A value that
// is no list fails too, unless the rule is `Lenient`, where it leaves the list empty.
template <bool Lenient> struct RecordList : ReadOnly {
    template <typename R>
    static void read(JsonValue v, std::vector<R> &out, const Field &field, const Table &)
    {
        if (!v.isArray()) {
            if constexpr (Lenient)
                return;
            else
                notList(field);
        }
        out.clear();
        out.reserve(v.size());
        v.forEachItem([&](JsonValue element) {
            if (!element.isObject())
                notObject(element, QStringLiteral("list element"));
            readJson(element, out.emplace_back());
        });
    }
};

} // namespace panel_rules

// Defines a panel record's reader `reader` and its string form from its field table.
// R names a type, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAVRIX_PANEL_RECORD(R, table, reader)                                                      \
    void readJson(::record::JsonValue json, R &value)                                              \
    {                                                                                              \
        ::record::readRecord(json, table, &value);                                                 \
    }                                                                                              \
    R reader(const Json &json)                                                                     \
    {                                                                                              \
        R value;                                                                                   \
        readJson(::record::JsonValue(json), value);                                                \
        return value;                                                                              \
    }                                                                                              \
    QString R::toString() const                                                                    \
    {                                                                                              \
        return ::record::recordString(table, this);                                                \
    }
// NOLINTEND(bugprone-macro-parentheses)
