#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

// The patterns of a "filter" or "exclude-filter" of a profile: texts separated by backticks,
// each matched anywhere in a name.
std::vector<std::string_view> filterParts(std::string_view text);

// Whether `type` is one of the "|"-separated names of `list`, letter case aside.
bool typeListed(const std::string &list, const std::string &type);

} // namespace pelmo
