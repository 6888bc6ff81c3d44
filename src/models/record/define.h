#pragma once

// Defines a record's JSON functions and string form from its field table (fields.h).

#include "models/record/fields.h"

#include <nlohmann/json.hpp>

// Everything but fromJson, for a record that reads its tree in its own way.
// R names a type, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAVRIX_RECORD_DEFINE_IO(R, table)                                                          \
    void readJson(::record::JsonValue json, R &value)                                              \
    {                                                                                              \
        ::record::readRecord(json, table, &value);                                                 \
    }                                                                                              \
    void writeJson(::record::JsonWriter &out, const R &value)                                      \
    {                                                                                              \
        ::record::writeRecord(out, table, &value);                                                 \
    }                                                                                              \
    Json toJson(const R &value)                                                                    \
    {                                                                                              \
        Json tree;                                                                                 \
        ::record::JsonWriter out(tree);                                                            \
        writeJson(out, value);                                                                     \
        return tree;                                                                               \
    }                                                                                              \
    QString R::toString() const                                                                    \
    {                                                                                              \
        return ::record::recordString(table, this);                                                \
    }
// NOLINTEND(bugprone-macro-parentheses)

#define TAVRIX_RECORD_DEFINE(R, table)                                                             \
    TAVRIX_RECORD_DEFINE_IO(R, table)                                                              \
    template <> R fromJson<R>(const Json &json)                                                    \
    {                                                                                              \
        R value;                                                                                   \
        readJson(::record::JsonValue(json), value);                                                \
        return value;                                                                              \
    }
