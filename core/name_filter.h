#pragma once

#include <string>
#include <vector>

namespace pattern {
class NamePattern;
}

namespace pelmo {

class PatternCache;

// A "filter" or "exclude-filter" of a profile: patterns (see NamePattern) separated by
// backticks, each matched anywhere in a name. A pattern that does not compile, or that went
// past the match limit, matches nothing.
class NameFilter {
public:
    NameFilter() = default;
    NameFilter(const std::string &text, PatternCache &patterns);

    bool empty() const { return m_patterns.empty(); }
    std::size_t size() const { return m_patterns.size(); }
    bool matches(std::size_t pattern, const std::string &name) const;
    bool matchesAny(const std::string &name) const;

private:
    std::vector<pattern::NamePattern *> m_patterns; // owned by the cache
};

// Whether `type` is one of the "|"-separated names of `list`, letter case aside.
bool typeListed(const std::string &list, const std::string &type);

} // namespace pelmo
