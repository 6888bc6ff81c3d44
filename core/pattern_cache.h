#pragma once

#include "pattern/name_pattern.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmo {

using pattern::NamePattern;

// The patterns of one load of a configuration, each compiled once however many groups and
// providers write it, sharing the load's time. A pattern that went past a limit stays that
// way for every user of it.
class PatternCache {
public:
    // The pattern of `text`; the reference stays valid for the cache's life.
    NamePattern &get(std::string_view text);

    // How many patterns have gone past the limit so far.
    std::size_t pastLimitCount() const;
    // The patterns that went past the limit since the last call, each named once.
    std::vector<std::string> takePastLimit();

private:
    // unique_ptr: the patterns point at it and the cache moves.
    std::unique_ptr<NamePattern::SharedTime> m_time = std::make_unique<NamePattern::SharedTime>();
    std::unordered_map<std::string, std::unique_ptr<NamePattern>> m_patterns;
    std::unordered_set<const NamePattern *> m_reported;
};

} // namespace pelmo
