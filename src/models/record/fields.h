#pragma once

// For the .cpp file of a record: its one field table drives reading, writing and the string
// form. A record's header declares its functions with TAVRIX_RECORD_JSON(R); its .cpp lists
// the fields and ends with TAVRIX_RECORD_DEFINE(R, table) (define.h):
//
//   constexpr record::Field kDnsFields[] = {
//       TAVRIX_FIELD(Dns, enable, "enable"),
//       TAVRIX_FIELD(Dns, fakeIpRange, "fake-ip-range"),
//       TAVRIX_FIELD(Dns, fallbackFilter, "fallback-filter", Section),
//   };
//   constexpr record::Table kDns{"Dns", kDnsFields};
//
// A key that is absent or null keeps the field's default; the rule (record::Plain unless
// given) reads a present value, writes the field and gives its text in the string form.

#include "models/record/codec.h"
#include "models/record/record_header.h"
#include "models/record/record_string.h"

#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace record {

struct Table;

struct Field {
    std::string_view wire; // the key in JSON
    const char *name;      // the member, in the string form
    void (*read)(JsonValue, void *record, const Field &, const Table &);
    void (*absent)(void *record,
                   const Field &); // for an absent or null key; nullptr: the default stays
    void (*write)(JsonWriter &, const void *record);
    void (*text)(RecordString &, const Field &, const void *record);
    // Whether the key is written at all; nullptr: always.
    bool (*writes)(const void *record) = nullptr;
};

struct Table {
    const char *name;
    std::span<const Field> fields;
    // Called when the value is no object; nullptr fails with JsonTypeError.
    void (*notObject)(JsonValue, const Table &) = nullptr;
    const char *tag = nullptr; // names the record in warnings of its rules
};

void readRecord(JsonValue json, const Table &table, void *record);
void writeRecord(JsonWriter &out, const Table &table, const void *record);
QString recordString(const Table &table, const void *record);

// The default rule: the value type's own codec, and its own string form.
struct Plain {
    static constexpr bool onAbsent = false; // whether absent() runs for an absent key
    static constexpr bool written = true;
    static constexpr bool omitsAbsent = false; // whether an absent optional leaves its key out
    static constexpr bool shown = true;
    template <typename T> static void read(JsonValue v, T &out, const Field &, const Table &)
    {
        Codec<T>::read(v, out);
    }
    template <typename T> static void write(JsonWriter &w, const T &v) { Codec<T>::write(w, v); }
    template <typename T> static QString text(const T &v) { return RecordString::format(v); }
};

// Must be present: absence fails with the message of a missing value.
struct Required : Plain {
    static constexpr bool onAbsent = true;
    template <typename T> static void absent(T &, const Field &field) { missing<T>(field); }
    template <typename T> [[noreturn]] static void missing(const Field &field)
    {
        throw JsonTypeError(std::string("Null check operator used on a null value: ") +
                            std::string(field.wire));
    }
};

// An optional field whose default is a value: an absent key leaves it absent.
struct Optional : Plain {
    static constexpr bool onAbsent = true;
    template <typename T> static void absent(std::optional<T> &out, const Field &) { out.reset(); }
};

// An optional field whose key is written only when it holds a value.
struct OmittedWhenAbsent : Plain {
    static constexpr bool omitsAbsent = true;
    template <typename T> static bool writes(const std::optional<T> &v) { return v.has_value(); }
};

// Read (so a wrong kind still fails) but never written.
struct ReadOnly : Plain {
    static constexpr bool written = false;
};

// Member may belong to a base of R.
template <typename R, auto Member, typename Rule> struct FieldThunks {
    using T = std::remove_cvref_t<decltype(std::declval<R &>().*Member)>;

    static void read(JsonValue v, void *record, const Field &field, const Table &table)
    {
        Rule::read(v, static_cast<R *>(record)->*Member, field, table);
    }
    static void absent(void *record, const Field &field)
    {
        Rule::absent(static_cast<R *>(record)->*Member, field);
    }
    static void write(JsonWriter &w, const void *record)
    {
        Rule::write(w, static_cast<const R *>(record)->*Member);
    }
    static void text(RecordString &out, const Field &field, const void *record)
    {
        out.text(field.name, Rule::text(static_cast<const R *>(record)->*Member));
    }
    static bool writes(const void *record)
    {
        return Rule::writes(static_cast<const R *>(record)->*Member);
    }
};

template <typename R, auto Member, typename Rule = Plain>
constexpr Field field(std::string_view wire, const char *name)
{
    using Thunks = FieldThunks<R, Member, Rule>;
    Field out{wire, name, &Thunks::read, nullptr, nullptr, nullptr};
    if constexpr (Rule::onAbsent)
        out.absent = &Thunks::absent;
    if constexpr (Rule::written)
        out.write = &Thunks::write;
    if constexpr (Rule::omitsAbsent)
        out.writes = &Thunks::writes;
    if constexpr (Rule::shown)
        out.text = &Thunks::text;
    return out;
}

// A key that is read and checked by Rule, but kept nowhere.
template <typename T, typename Rule = Plain> constexpr Field check(std::string_view wire)
{
    return Field{wire,
                 "",
                 [](JsonValue v, void *, const Field &field, const Table &table) {
                     T ignored{};
                     Rule::read(v, ignored, field, table);
                 },
                 nullptr,
                 nullptr,
                 nullptr};
}

// A member shown in the string form only: never read nor written.
template <typename R, auto Member, typename Rule = Plain> constexpr Field shown(const char *name)
{
    return Field{{}, name, nullptr, nullptr, nullptr, &FieldThunks<R, Member, Rule>::text};
}

} // namespace record

#define TAVRIX_SHOWN(Record, member, ...)                                                          \
    ::record::shown<Record, &Record::member __VA_OPT__(, ) __VA_ARGS__>(#member)

#define TAVRIX_FIELD(Record, member, wire, ...)                                                    \
    ::record::field<Record, &Record::member __VA_OPT__(, ) __VA_ARGS__>(wire, #member)
