#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace record {
struct JsonTextShape;
}

namespace pelmo {

using Json = nlohmann::ordered_json;

// Reads a JSON text into a tree: the tree nlohmann's parser gives (key order kept, a key given
// twice keeps its first place and its last value, non-negative integers unsigned), built from
// simdjson's parse, which is several times faster for the large texts of a setup. Text
// simdjson refuses goes to nlohmann's parser. Gives a discarded value for invalid text, and for
// text whose tree would go past what tree_budget.h allows it.
Json parseJsonText(std::string_view text);
// The same, for a caller that has read the text's shape already (record::shapeOf(text)): the
// text is scanned once.
Json parseJsonText(std::string_view text, const record::JsonTextShape &shape);

// A request's parameters, which arrive as a JSON text inside its "data" (or as they are when
// they are no text); null for text that is not JSON.
Json decodeParams(const Json &data);

} // namespace pelmo
