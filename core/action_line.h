#pragma once

#include "config_document.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <simdjson.h>
#include <string>

namespace pelmo {

// One request line of the socket protocol, taken apart: its method, its id as the reply writes
// it back (the JSON text it came as, null when it had none), and its "data" as the engine
// takes it (null, a text, or the tree of a parameter record).
struct ActionLine {
    std::string method;
    std::string id = "null";
    Json data;
};

// Reads `line` (which gets the parser's padding appended); nothing when it is not a JSON
// object with a text "method".
std::optional<ActionLine> readActionLine(std::string &line, simdjson::dom::parser &parser);
// The same for `size` bytes at `data`, after which SIMDJSON_PADDING more bytes can be read.
std::optional<ActionLine> readActionLine(const char *data, std::size_t size,
                                         simdjson::dom::parser &parser);

} // namespace pelmo
