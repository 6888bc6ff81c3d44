#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pattern {

// Texts of which every match of a pattern holds at least one: a name that holds none of them
// cannot match, and is told so without running the engine. A region template
// ("(?i)^(?=.*(?:香港|HK))...") needs its region's words, so most names of a large profile are
// decided by a search for a few bytes.
//
// Read from the pattern as the engine reads it, conservatively: a part it does not read
// (extended mode, conditions, recursion, verbs, escapes it does not know) leaves the pattern
// without texts, and every name runs the engine. Under "(?i)" a text is searched for with
// letter case aside as the engine takes it: an ASCII letter matches either case, "k" also the
// Kelvin sign and "s" the long s; other letters with case are not taken into texts.
class RequiredText {
public:
    // `pattern` as the engine reads it (a pattern that compiles).
    explicit RequiredText(std::string_view pattern);

    bool empty() const { return m_texts.empty(); }
    std::size_t size() const { return m_texts.size(); }
    // False when `subject` holds none of the texts: the pattern cannot match it.
    bool mayMatch(std::string_view subject) const;

    struct Text {
        std::string bytes; // under case aside: ASCII letters in lower case
        bool caseless = false;
        bool operator==(const Text &) const = default;
    };
    const std::vector<Text> &texts() const { return m_texts; }

private:
    std::vector<Text> m_texts;
};

} // namespace pattern
