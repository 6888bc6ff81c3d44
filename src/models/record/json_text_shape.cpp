#include "models/record/json_text_shape.h"

#include "models/record/json_limits.h"

namespace record {

JsonTextShape shapeOf(std::string_view text)
{
    JsonTextShape shape;
    int depth = 0;
    bool inString = false;
    // Whether the container opened last has had an element yet.
    bool opened = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escape is one byte of the text it stands for; the closing quote none.
            if (c == '"') {
                inString = false;
                continue;
            }
            if (c == '\\')
                ++i;
            ++shape.stringBytes;
            continue;
        }
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        // A container's first element is a node of its own; each comma adds one more, each
        // colon a member's key.
        if (opened && !blank && c != ']' && c != '}')
            ++shape.nodes;
        if (!blank)
            opened = false;
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            opened = true;
            if (++depth > kMaxJsonDepth && shape.tooDeepAt == std::string_view::npos)
                shape.tooDeepAt = i;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' || c == ':') {
            ++shape.nodes;
        }
    }
    return shape;
}

} // namespace record
