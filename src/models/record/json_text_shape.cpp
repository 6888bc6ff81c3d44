#include "models/record/json_text_shape.h"

#include "models/record/json_limits.h"

namespace record {

JsonTextShape shapeOf(std::string_view text)
{
    JsonTextShape shape;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            ++shape.stringBytes;
            continue;
        }
        // Each container is a value of its own besides those it holds; each comma adds one.
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++shape.values;
            if (++depth > kMaxJsonDepth && shape.tooDeepAt == std::string_view::npos)
                shape.tooDeepAt = i;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',') {
            ++shape.values;
        }
    }
    return shape;
}

} // namespace record
