#pragma once

#include "pattern/pattern_limits.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pattern {

// One regular expression of a profile ("filter", "exclude-filter", an override's "proxy-name",
// the node exclusion) in the core's dialect: PCRE2's, with look-ahead and look-behind,
// back-references and inline flags anywhere ("(?i)" holds from where it stands to the end of
// its group). Names are UTF-8 and matched code point by code point; "\d", "\w" and letter case
// follow Unicode, so the option letter "u" asks for nothing more and is taken as written.
//
// A profile is outside input, so a pattern is held to the limits of pattern_limits.h: steps
// and memory per match, `budget` of time for all its matches together (a pattern lives for
// one load of a configuration, or one build of it in the application), and what `shared`
// has left for all patterns of the load. One that goes past any
// of them matches nothing from then on (pastLimit()), so one that backtracks without end cannot
// hold its user up. The verbs that would switch off the engine's own shortcuts ("(*NO_START_OPT)",
// "(*NO_AUTO_POSSESS)",
// "(*NO_DOTSTAR_ANCHOR)", "(*NO_JIT)") are refused.
class NamePattern {
public:
    // The time the patterns of one load have left together; each match takes its own from it.
    struct SharedTime {
        std::chrono::nanoseconds left = kLoadTimeAllPatterns;
    };

    explicit NamePattern(std::string_view text, std::chrono::nanoseconds budget = kLoadTime,
                         SharedTime *shared = nullptr);
    ~NamePattern();
    NamePattern(const NamePattern &) = delete;
    NamePattern &operator=(const NamePattern &) = delete;

    const std::string &text() const { return m_text; }
    // Whether the pattern compiled; error() says why not and where ("... at offset 3"), in
    // bytes of the text; errorMessage() and errorOffset() give the two apart.
    bool ok() const;
    std::string error() const;
    const std::string &errorMessage() const { return m_error; }
    std::size_t errorOffset() const { return m_errorOffset; }
    bool pastLimit() const { return m_pastLimit; }

    // Whether the pattern matches anywhere in `name`. Not const: a match past a limit ends
    // the pattern's use.
    bool matches(std::string_view name);

    // Replaces every match in `text` by `target`, where "$1", "${1}", "$name" and "${name}"
    // stand for a group's text (a group the pattern does not have for nothing) and "$$" for
    // "$". Gives `text` unchanged when the pattern does not compile or goes past a limit.
    // Stops as soon as the result is longer than `limit` bytes (the result is then longer).
    std::string replaceAll(std::string_view text, std::string_view target,
                           std::size_t limit = std::string::npos);

private:
    struct Engine;
    // Runs one match from `offset`; false when there is none or the match went past a limit.
    bool matchAt(std::string_view subject, std::size_t offset, std::uint32_t options);
    // The target with the groups' texts in; stops once longer than `limit`.
    std::string expand(std::string_view subject, std::string_view target, std::size_t limit) const;

    std::string m_text;
    std::string m_error;
    std::size_t m_errorOffset = 0;
    std::unique_ptr<Engine> m_engine;
    std::chrono::nanoseconds m_budget;
    std::chrono::nanoseconds m_spent{0};
    SharedTime *m_shared; // the load's, when patterns share one
    bool m_pastLimit = false;
};

} // namespace pattern
