#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pelmo {

// One regular expression of a profile ("filter", "exclude-filter", an override's "proxy-name")
// in the core's dialect: PCRE2's, with look-ahead and look-behind, back-references and inline
// flags anywhere ("(?i)" holds from where it stands to the end of its group). Names are UTF-8
// and matched code point by code point; "\d", "\w" and letter case follow Unicode.
//
// A profile is outside input, so a match may take at most record::kPatternMatchSteps steps of
// the engine and record::kPatternHeapKiB of its memory (models/record/pattern_limits.h). A
// pattern that goes past either matches nothing from then on (pastLimit()), so one that
// backtracks without end cannot hold the core up.
class NamePattern {
public:
    explicit NamePattern(std::string_view text);
    ~NamePattern();
    NamePattern(const NamePattern &) = delete;
    NamePattern &operator=(const NamePattern &) = delete;

    const std::string &text() const { return m_text; }
    // Whether the pattern compiled; error() says why not.
    bool ok() const;
    std::string error() const { return m_error; }
    bool pastLimit() const { return m_pastLimit; }

    // Whether the pattern matches anywhere in `name`. Not const: a match past the limit ends
    // the pattern's use.
    bool matches(std::string_view name);

    // Replaces every match in `text` by `target`, where "$1", "${1}", "$name" and "${name}"
    // stand for a group's text (a group the pattern does not have for nothing) and "$$" for
    // "$". Gives `text` unchanged when the pattern does not compile or goes past the limit.
    std::string replaceAll(std::string_view text, std::string_view target);

private:
    struct Engine;
    // Runs one match from `offset`; false when there is none or the match went past the limit.
    bool matchAt(std::string_view subject, std::size_t offset, std::uint32_t options);
    std::string expand(std::string_view subject, std::string_view target) const;

    std::string m_text;
    std::string m_error;
    std::unique_ptr<Engine> m_engine;
    bool m_pastLimit = false;
};

} // namespace pelmo
