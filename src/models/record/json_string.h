#pragma once

#include <string>
#include <string_view>

namespace record {

// Appends `utf8` to `out` as a JSON string: quoted, escaped as the tree's dump() escapes (and
// as JsonWriter writes strings).
void appendJsonString(std::string &out, std::string_view utf8);

} // namespace record
