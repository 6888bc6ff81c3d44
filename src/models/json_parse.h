#pragma once

#include "models/record/json_limits.h"
#include "models/record/json_value.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string_view>

// Parses JSON text into an ordered tree, keeping the order of object keys. Gives the same
// tree as Json::parse (a key given twice keeps its first place and its last value;
// non-negative integers are unsigned) several times faster; text that the fast parser
// refuses goes to Json::parse, so errors are Json::parse_error as usual.
// Text nested deeper than record::kMaxJsonDepth arrays and objects is refused with a
// Json::parse_error before any tree is built.
using record::kMaxJsonDepth;
Json parseJson(std::string_view text);

// A parser for many texts in a row (the lines of a socket, say): keeps its buffers between
// texts, which makes small texts much cheaper than parseJson. Same results and errors.
class JsonParser {
public:
    // Texts up to this size reuse the kept buffers; a longer one gets buffers of its own, freed
    // when it is read, as the parser's buffers take about fifteen times the text's size.
    static constexpr std::size_t kRetainedCapacity = std::size_t{64} * 1024;

    JsonParser();
    ~JsonParser();
    JsonParser(const JsonParser &) = delete;
    JsonParser &operator=(const JsonParser &) = delete;

    Json parse(std::string_view text);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
