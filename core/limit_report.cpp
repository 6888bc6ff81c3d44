/*
 * Collects what one job left out and words it for the log in a bounded number of lines.
 * pastLimit() files each pattern at a position in m_patterns, found again through m_patternPlaces.
 * lines() only reads, so it gives the same text until something is added. What goes past a cap is
 * counted rather than named.
 */
#include "limit_report.h"

#include "pattern/pattern_limits.h"

namespace pelmo {
namespace {

// How many patterns the log names, and how many places for each.
constexpr std::size_t kMostPatterns = 20;
constexpr std::size_t kMostPlaces = 10;
// How many other lines one job logs.
constexpr std::size_t kMostLines = 50;

// A text of the profile as a log line shows it: at most 200 bytes, cut between characters.
std::string shortened(const std::string &text)
{
    constexpr std::size_t kMost = 200;
    if (text.size() <= kMost)
        return text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character: when a
    // three-byte character fills bytes 199 to 201, end goes from 200 to 199 and the character is
    // left out whole.
    std::size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
}

} // namespace

void LimitReport::pastLimit(const std::string &pattern, const std::string &where)
{
    const auto [found, added] = m_patternPlaces.try_emplace(pattern, m_patterns.size());
    if (added)
        m_patterns.push_back({pattern, {}, 0, {}});
    Tripped &tripped = m_patterns[found->second];
    if (tripped.named.contains(where))
        return;
    if (tripped.places.size() == kMostPlaces) {
        ++tripped.morePlaces;
        return;
    }
    // The log gets the shortened text, but the full one goes into named, so two long places that
    // begin alike still count as two.
    tripped.places.push_back(shortened(where));
    tripped.named.insert(where);
}

void LimitReport::log(std::string line)
{
    if (m_lines.size() < kMostLines)
        m_lines.push_back(std::move(line));
    else
        ++m_moreLines;
}

std::vector<std::string> LimitReport::lines() const
{
    std::vector<std::string> out;
    // The cap applies here, not in pastLimit(): 23 patterns give 20 lines and then one for the
    // other 3.
    for (std::size_t i = 0; i < m_patterns.size() && i < kMostPatterns; ++i) {
        const Tripped &tripped = m_patterns[i];
        std::string places;
        for (const auto &place : tripped.places)
            places += (places.empty() ? "" : ", ") + place;
        if (tripped.morePlaces > 0)
            places += " and " + std::to_string(tripped.morePlaces) + " more";
        out.push_back("[Pattern] " + shortened(tripped.pattern) + " went past the match limit of " +
                      std::to_string(pattern::kMatchSteps) +
                      " steps or the work the load allows it, and matches nothing in " + places);
    }
    if (m_patterns.size() > kMostPatterns)
        out.push_back("[Pattern] " + std::to_string(m_patterns.size() - kMostPatterns) +
                      " more patterns went past a limit and match nothing");
    out.insert(out.end(), m_lines.begin(), m_lines.end());
    if (m_moreLines > 0)
        out.push_back(std::to_string(m_moreLines) + " more lines like these are left out");
    return out;
}

} // namespace pelmo
