/*
 * Walks a record's field table to read, write or print it, with the record passed as an untyped
 * pointer. Each field's functions cast that pointer back, so it must point to the very type the
 * table was built for. Reading first sorts the members into slots and then runs the rules in table
 * order, whatever the order of the input.
 */
#include "models/record/fields.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

namespace record {

namespace {
constexpr std::size_t kMaxFields = 64;
}

void readRecord(JsonValue json, const Table &table, void *record)
{
    if (!json.isObject()) {
        // A handler that returns instead of throwing still ends in the type error below.
        if (table.notObject)
            table.notObject(json, table);
        typeError("Map<String, dynamic>", json);
    }
    const auto fields = table.fields;
    if (fields.size() > kMaxFields)
        throw std::logic_error("too many fields in one record");
    // Each member goes to its field's slot (a key given twice: the last one), then the
    // fields are read in their order. Keys usually come in field order, so the search
    // starts after the last match.
    std::array<JsonValue, kMaxFields> found;
    std::size_t next = 0;
    json.forEachMember([&](std::string_view key, JsonValue value) {
        for (std::size_t n = 0; n < fields.size(); ++n) {
            // Wraps around the table: with 8 fields and next at 6, the search tries 6, 7, 0, 1 and
            // so on.
            const std::size_t i = next + n < fields.size() ? next + n : next + n - fields.size();
            if (fields[i].read && fields[i].wire == key) {
                found[i] = value;
                next = i + 1;
                return;
            }
        }
    });
    // A rule that throws stops here, leaving the earlier fields already set in the record.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field &field = fields[i];
        if (!field.read)
            continue;
        if (found[i].present())
            field.read(found[i], record, field, table);
        else if (field.absent)
            field.absent(record, field);
    }
}

void writeRecord(JsonWriter &out, const Table &table, const void *record)
{
    out.beginObject(table.fields.size());
    for (const Field &field : table.fields) {
        // Fields that are only checked, read or shown have no write function.
        if (!field.write || (field.writes && !field.writes(record)))
            continue;
        out.key(field.wire);
        field.write(out, record);
    }
    out.endObject();
}

QString recordString(const Table &table, const void *record)
{
    RecordString out(table.name);
    for (const Field &field : table.fields) {
        if (field.text)
            field.text(out, field, record);
    }
    return out.str();
}

void Codec<Json>::read(JsonValue v, Json &out)
{
    out = v.tree();
}

void Codec<Json>::write(JsonWriter &w, const Json &v)
{
    w.value(v);
}

} // namespace record
