#pragma once

// What a record's header needs: the declarations of its JSON functions, without the JSON
// library itself.

#include "models/record/json_value.h"
#include "models/record/json_writer.h"

#include <string>

// Reads a record from its JSON object; specialised by each record.
template <typename T> T fromJson(const Json &json);

// Declares the JSON functions of record R, defined by TAVRIX_RECORD_DEFINE in its .cpp.
// R names a type, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAVRIX_RECORD_JSON(R)                                                                      \
    void readJson(::record::JsonValue json, R &value);                                             \
    void writeJson(::record::JsonWriter &out, const R &value);                                     \
    Json toJson(const R &value);                                                                   \
    template <> R fromJson<R>(const Json &json)
// NOLINTEND(bugprone-macro-parentheses)

namespace record {
// The record's JSON text, written without a tree.
template <typename R> std::string toJsonText(const R &value)
{
    std::string text;
    JsonWriter out(text);
    writeJson(out, value);
    return text;
}

// Reads a record straight from a parsed document's value (or a tree's).
template <typename R> R readRecordValue(JsonValue json)
{
    R value;
    readJson(json, value);
    return value;
}
} // namespace record
