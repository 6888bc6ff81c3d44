#include "name_filter.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace pelmo {
namespace {

// Compiling a pattern of a profile takes at most this much memory.
constexpr int64_t kMaxProgramBytes = 1 << 20;

std::shared_ptr<const re2::RE2> compile(std::string_view pattern)
{
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(kMaxProgramBytes);
    return std::make_shared<const re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()),
                                            options);
}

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

// A replacement text of the profile's form ("$1", "${name}", "$$") in RE2's ("\1").
std::string rewriteOf(const std::string &target, const re2::RE2 &re)
{
    std::string out;
    for (std::size_t i = 0; i < target.size(); ++i) {
        const char c = target[i];
        if (c == '\\') {
            out += "\\\\";
            continue;
        }
        if (c != '$' || i + 1 == target.size()) {
            out += c;
            continue;
        }
        if (target[i + 1] == '$') {
            out += '$';
            ++i;
            continue;
        }
        std::string group;
        std::size_t next = i + 1;
        if (target[next] == '{') {
            const auto close = target.find('}', next);
            if (close == std::string::npos) {
                out += c;
                continue;
            }
            group = target.substr(next + 1, close - next - 1);
            next = close + 1;
        } else {
            while (next < target.size() &&
                   (std::isalnum(static_cast<unsigned char>(target[next])) || target[next] == '_'))
                group += target[next++];
        }
        if (group.empty()) {
            out += c;
            continue;
        }
        int number = -1;
        if (std::ranges::all_of(group,
                                [](char d) { return std::isdigit(static_cast<unsigned char>(d)); }))
            number = group.size() < 3 ? std::stoi(group) : -1;
        else if (const auto named = re.NamedCapturingGroups().find(group);
                 named != re.NamedCapturingGroups().end())
            number = named->second;
        // A group the pattern does not have stands for nothing.
        if (number >= 0 && number <= std::min(re.NumberOfCapturingGroups(), 9))
            out += "\\" + std::to_string(number);
        i = next - 1;
    }
    return out;
}

} // namespace

NameFilter::NameFilter(const std::string &text)
{
    if (text.empty())
        return;
    for (const auto part : split(text, '`'))
        m_patterns.push_back(compile(part));
}

bool NameFilter::matches(std::size_t pattern, const std::string &name) const
{
    const auto &re = *m_patterns.at(pattern);
    return re.ok() && RE2::PartialMatch(name, re);
}

bool NameFilter::matchesAny(const std::string &name) const
{
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        if (matches(i, name))
            return true;
    }
    return false;
}

std::vector<std::string> NameFilter::errors() const
{
    std::vector<std::string> out;
    for (const auto &re : m_patterns) {
        if (!re->ok())
            out.push_back(re->pattern() + ": " + re->error());
    }
    return out;
}

bool typeListed(const std::string &list, const std::string &type)
{
    if (list.empty())
        return false;
    return std::ranges::any_of(split(list, '|'),
                               [&](std::string_view name) { return sameLetters(name, type); });
}

std::string replaceAll(const std::string &text, const std::string &pattern,
                       const std::string &target)
{
    const auto re = compile(pattern);
    if (!re->ok())
        return text;
    std::string out = text;
    RE2::GlobalReplace(&out, *re, rewriteOf(target, *re));
    return out;
}

} // namespace pelmo
