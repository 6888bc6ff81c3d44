/*
 * Splits the lists a profile writes as one text; the parts are views into the caller's text, which
 * must outlive them.
 */
#include "name_filter.h"

#include <algorithm>
#include <cctype>

namespace pelmo {
namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    // Empty parts are kept: "a||b" gives "a", "" and "b". An empty text would give one empty part,
    // so both callers deal with it first.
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
    // std::tolower is undefined for negative values, which a plain char may hold, hence the casts.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::vector<std::string_view> filterParts(std::string_view text)
{
    if (text.empty())
        return {};
    return split(text, '`');
}

bool typeListed(const std::string &list, const std::string &type)
{
    if (list.empty())
        return false;
    return std::ranges::any_of(split(list, '|'),
                               [&](std::string_view name) { return sameLetters(name, type); });
}

} // namespace pelmo
