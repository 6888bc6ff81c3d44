#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmo {

// What one job of the core left out because of a limit: the patterns that went past one and
// where, the providers and groups that lack members because of it, and the lines the log is
// to say. The application is told the groups (CoreEngine pushes a "limit" message).
class LimitReport {
public:
    // A use of `pattern` went past a limit where `where` says ("provider X", "group Y").
    void pastLimit(const std::string &pattern, const std::string &where);
    void providerAffected(const std::string &name) { m_providers.insert(name); }
    void groupAffected(const std::string &name) { m_groups.insert(name); }
    // A line for the log (the first few of a job; the others are counted).
    void log(std::string line);

    const std::set<std::string> &providers() const { return m_providers; }
    const std::set<std::string> &groups() const { return m_groups; }
    // The log's lines: the patterns past a limit (each named once, where it went past; the
    // first few of them, then how many more), then the other lines in the order they came.
    std::vector<std::string> lines() const;

private:
    struct Tripped {
        std::string pattern;
        std::vector<std::string> places; // the first few
        std::size_t morePlaces = 0;
        std::set<std::string> named; // of the places kept
    };
    std::vector<Tripped> m_patterns; // in order of tripping
    std::unordered_map<std::string, std::size_t> m_patternPlaces;
    std::set<std::string> m_providers;
    std::set<std::string> m_groups;
    std::vector<std::string> m_lines;
    std::size_t m_moreLines = 0;
};

} // namespace pelmo
