#pragma once

#include "pattern/name_pattern.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pelmo {

using pattern::NamePattern;

// The patterns of one job, each compiled once however many groups and providers write it.
class PatternCache {
public:
    // The pattern of `text`; the reference stays valid for the cache's life.
    NamePattern &get(std::string_view text);

private:
    std::unordered_map<std::string, std::unique_ptr<NamePattern>> m_patterns;
};

} // namespace pelmo
