#pragma once

// What a panel record's header needs: the declaration of its reader, without the rules.

#include "models/record/record_header.h"

// Declares a panel record's reader; TAVRIX_PANEL_RECORD (panel_rules.h) defines it.
// R names a type, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAVRIX_PANEL_RECORD_JSON(R, reader)                                                        \
    void readJson(::record::JsonValue json, R &value);                                             \
    R reader(const Json &json)
// NOLINTEND(bugprone-macro-parentheses)
