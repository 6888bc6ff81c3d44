#include "name_filter.h"

#include "pattern_cache.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace pelmo {
namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool sameLetters(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

NameFilter::NameFilter(const std::string &text, PatternCache &patterns)
{
    if (text.empty())
        return;
    for (const auto part : split(text, '`'))
        m_patterns.push_back(&patterns.get(part));
}

bool NameFilter::matches(std::size_t pattern, const std::string &name) const
{
    return m_patterns.at(pattern)->matches(name);
}

bool NameFilter::matchesAny(const std::string &name) const
{
    return std::ranges::any_of(m_patterns,
                               [&name](NamePattern *pattern) { return pattern->matches(name); });
}

bool typeListed(const std::string &list, const std::string &type)
{
    if (list.empty())
        return false;
    return std::ranges::any_of(split(list, '|'),
                               [&](std::string_view name) { return sameLetters(name, type); });
}

} // namespace pelmo
