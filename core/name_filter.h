#pragma once

#include <memory>
#include <string>
#include <vector>

namespace re2 {
class RE2;
}

namespace pelmo {

// A "filter" or "exclude-filter" of a profile: regular expressions in the core's dialect (RE2:
// no look-around, no back-references) separated by backticks, matched anywhere in a name. A
// pattern that does not compile matches nothing; errors() says which and why.
class NameFilter {
public:
    NameFilter() = default;
    explicit NameFilter(const std::string &text);

    bool empty() const { return m_patterns.empty(); }
    std::size_t size() const { return m_patterns.size(); }
    bool matches(std::size_t pattern, const std::string &name) const;
    bool matchesAny(const std::string &name) const;
    std::vector<std::string> errors() const;

private:
    std::vector<std::shared_ptr<const re2::RE2>> m_patterns;
};

// Whether `type` is one of the "|"-separated names of `list`, letter case aside.
bool typeListed(const std::string &list, const std::string &type);

// Replaces every match of `pattern` in `text` by `target`, where "$1", "${1}" and "${name}"
// stand for a group's text and "$$" for "$". Gives `text` unchanged when the pattern does not
// compile.
std::string replaceAll(const std::string &text, const std::string &pattern,
                       const std::string &target);

} // namespace pelmo
