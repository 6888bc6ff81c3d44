#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace pelmo {

using Json = nlohmann::ordered_json;

// Parses a configuration document written as YAML or JSON into a JSON object.
// Throws std::runtime_error with a readable message when the text is not a mapping.
// `treeBytes` gets what its tree was estimated at (tree_budget.h), the same for a document
// written either way.
Json parseConfigDocument(const std::string &text, std::size_t *treeBytes = nullptr);

// A list (or any value) of a configuration read in place, as profiles' lists run to tens of
// thousands of entries; an empty list when the key is absent.
const Json &listOf(const Json &object, const char *key);
// Whether a switch of a configuration is on: a boolean true, not a text or a number.
bool flagOf(const Json &object, const char *key);
// A text of a configuration; empty when the key is absent or holds no text.
std::string textOf(const Json &object, const char *key);

// Checks what the core needs of a configuration: proxies with a name and a type, groups
// whose members exist. Returns the error text, empty when the configuration is usable.
std::string validateConfig(const Json &config);

} // namespace pelmo
