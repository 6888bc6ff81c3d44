#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pelmo {

using Json = nlohmann::ordered_json;

// The configuration the application last had checked, with its tree. The application checks
// a downloaded profile and then asks for the same text back from the profile's file: a large
// profile takes a good part of a second to read, so the second read takes the first one's
// answer. The answer (the tree's JSON text) is written while the application saves the
// profile, between the two asks.
class CheckedDocument {
public:
    // Keeps `tree` as what `text` reads as, in place of what was kept before.
    void keep(std::string text, Json tree);
    // Writes the kept tree's JSON text and lets the tree go.
    void prepare();
    // The JSON text of the tree kept for exactly this text, handed over: a later ask reads the
    // text again.
    std::optional<std::string> take(const std::string &text);

private:
    std::string m_text;
    std::optional<Json> m_tree;
    std::optional<std::string> m_answer;
};

} // namespace pelmo
