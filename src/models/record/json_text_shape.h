#pragma once

#include <cstddef>
#include <string_view>

namespace record {

// What one pass over a JSON text tells before anything is built from it. Malformed text is
// left to the parsers to report.
struct JsonTextShape {
    // Where arrays and objects first nest deeper than kMaxJsonDepth, or npos.
    std::size_t tooDeepAt = std::string_view::npos;
    // The nodes of the text's tree: every value (containers included) and every member's
    // key, counted from its commas, colons and brackets; and the bytes of its strings, keys
    // included.
    std::size_t nodes = 1;
    std::size_t stringBytes = 0;
};

JsonTextShape shapeOf(std::string_view text);

} // namespace record
