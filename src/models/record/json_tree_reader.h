#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

using Json = nlohmann::ordered_json;

namespace record {

// Reads JSON text into an ordered tree: the tree Json::parse gives (key order kept, a key
// given twice keeps its first place and its last value), in time linear in the text, where
// Json::parse finds each key of an object by going through the keys before it. Text it
// refuses fails with Json::parse_error, a number too large for a double included.
Json readJsonTree(std::string_view text);

} // namespace record
