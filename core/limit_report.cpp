#include "limit_report.h"

#include "pattern/pattern_limits.h"

#include <algorithm>

namespace pelmo {
namespace {

// A text of the profile as a log line shows it: at most 200 bytes, cut between characters.
std::string shortened(const std::string &text)
{
    constexpr std::size_t kMost = 200;
    if (text.size() <= kMost)
        return text;
    std::size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
}

std::string joined(const std::set<std::string> &names)
{
    std::string out;
    for (const auto &name : names)
        out += (out.empty() ? "" : ", ") + shortened(name);
    return out;
}

} // namespace

void LimitReport::pastLimit(const std::string &pattern, const std::string &where)
{
    auto found = std::ranges::find(m_patterns, pattern,
                                   &std::pair<std::string, std::set<std::string>>::first);
    if (found == m_patterns.end()) {
        m_patterns.emplace_back(pattern, std::set<std::string>());
        found = std::prev(m_patterns.end());
    }
    found->second.insert(where);
}

std::vector<std::string> LimitReport::lines() const
{
    std::vector<std::string> out;
    for (const auto &[pattern, places] : m_patterns)
        out.push_back("[Pattern] " + shortened(pattern) + " went past the match limit of " +
                      std::to_string(pattern::kMatchSteps) + " steps or its share of " +
                      std::to_string(pattern::kJobTime.count()) +
                      " ms of CPU time for all patterns of the load, and matches nothing in " +
                      joined(places));
    out.insert(out.end(), m_lines.begin(), m_lines.end());
    return out;
}

} // namespace pelmo
