#include "pattern_cache.h"

#include <algorithm>

namespace pelmo {

NamePattern &PatternCache::get(std::string_view text)
{
    std::string key(text);
    auto found = m_patterns.find(key);
    if (found == m_patterns.end()) {
        auto compiled = std::make_unique<NamePattern>(text, pattern::kLoadTime, m_time.get());
        found = m_patterns.emplace(std::move(key), std::move(compiled)).first;
    }
    return *found->second;
}

std::size_t PatternCache::pastLimitCount() const
{
    return static_cast<std::size_t>(std::ranges::count_if(
        m_patterns, [](const auto &entry) { return entry.second->pastLimit(); }));
}

std::vector<std::string> PatternCache::takePastLimit()
{
    std::vector<std::string> out;
    for (const auto &[text, pattern] : m_patterns) {
        if (pattern->pastLimit() && m_reported.insert(pattern.get()).second)
            out.push_back(text);
    }
    std::ranges::sort(out);
    return out;
}

} // namespace pelmo
