#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pelmo {

using Json = nlohmann::ordered_json;

// The configuration the application last had checked, with its tree. The application checks
// a downloaded profile and then asks for the same text back from the profile's file: a large
// profile takes a good part of a second to read, so the second read takes the first one's tree.
class CheckedDocument {
public:
    // Keeps `tree` as what `text` reads as, in place of what was kept before.
    void keep(std::string text, Json tree);
    // The tree kept for exactly this text, handed over: a later ask reads the text again.
    std::optional<Json> take(const std::string &text);

private:
    std::string m_text;
    std::optional<Json> m_tree;
};

} // namespace pelmo
