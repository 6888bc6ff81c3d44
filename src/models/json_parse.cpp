/*
 * Turns JSON text into a tree through a document that is either kept or made per call.
 */
#include "models/json_parse.h"

#include <nlohmann/json.hpp>

struct JsonParser::State {
    record::JsonDocument document;
};

JsonParser::JsonParser()
    : m_state(std::make_unique<State>())
{
}

JsonParser::~JsonParser() = default;

Json JsonParser::parse(std::string_view text)
{
    // A text of exactly 65536 bytes still uses the kept document.
    if (text.size() > kRetainedCapacity)
        return parseJson(text);
    return m_state->document.parse(text).tree();
}

Json parseJson(std::string_view text)
{
    record::JsonDocument document;
    return document.parse(text).tree();
}
