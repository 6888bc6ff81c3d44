#include "pattern_cache.h"

namespace pelmo {

NamePattern &PatternCache::get(std::string_view text)
{
    std::string key(text);
    auto found = m_patterns.find(key);
    if (found == m_patterns.end())
        found = m_patterns.emplace(std::move(key), std::make_unique<NamePattern>(text)).first;
    return *found->second;
}

} // namespace pelmo
