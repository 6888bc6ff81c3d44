#pragma once

#include "pattern/pattern_limits.h"
#include "pattern/required_text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pattern {

// What one match may do and what it did, in steps of the engine (pattern_limits.h): a fixed
// part, a part for the text's bytes, and the items of the pattern the engine tried.
struct MatchWork {
    // The most the match may take; it takes at most kMatchSteps whatever this says.
    std::uint64_t limit = kMatchSteps;
    // What it took (up to where it stopped, when it went past its limit).
    std::uint64_t spent = 0;
    // Of that, the items tried.
    std::uint64_t steps = 0;
};

// One regular expression of a profile ("filter", "exclude-filter", an override's "proxy-name",
// the node exclusion) in the core's dialect: PCRE2's, with look-ahead and look-behind,
// back-references and inline flags anywhere ("(?i)" holds from where it stands to the end of
// its group). Names are UTF-8 and matched code point by code point; "\d", "\w" and letter case
// follow Unicode, so the option letter "u" asks for nothing more and is taken as written.
//
// A name that holds none of the texts every match needs (required_text.h) is told it does not
// match without running the engine. A profile is outside input, so each match counts its work
// as it runs (the engine calls back before every item it tries) and stops at its limit: a match
// past kMatchSteps steps or the engine's memory gives no answer. The count is the same on every run
// and with or without machine code, so the outcome is too. What all the matches of a job may spend
// together is counted by its PatternUse (pattern_use.h). The verbs that would switch off the
// engine's own shortcuts ("(*NO_START_OPT)", "(*NO_AUTO_POSSESS)", "(*NO_DOTSTAR_ANCHOR)",
// "(*NO_JIT)") are refused.
class NamePattern {
public:
    explicit NamePattern(std::string_view text);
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

    // Whether the pattern matches anywhere in `name` (false when it does not compile); no
    // answer when the match went past its limit (`work.limit`, kMatchSteps) or the engine's.
    std::optional<bool> matches(std::string_view name);
    std::optional<bool> matches(std::string_view name, MatchWork &work);

    // Replaces every match in `text` by `target`, where "$1", "${1}", "$name" and "${name}"
    // stand for a group's text (a group the pattern does not have for nothing) and "$$" for
    // "$". Gives `text` unchanged when the pattern does not compile, and no answer when the
    // matches went past their limit (all of them over the text count as one match). Stops as
    // soon as the result is longer than `limit` bytes (the result is then longer).
    std::optional<std::string> replaceAll(std::string_view text, std::string_view target,
                                          std::size_t limit = std::string::npos);
    std::optional<std::string> replaceAll(std::string_view text, std::string_view target,
                                          std::size_t limit, MatchWork &work);

private:
    struct Engine;
    struct Meter;
    enum class Outcome { none, match, pastLimit };
    // Whether the name holds one of the texts every match needs (its search counted).
    bool couldMatch(std::string_view subject, Meter &meter) const;
    // Runs one match from `offset`, counted by `meter`.
    Outcome matchAt(std::string_view subject, std::size_t offset, std::uint32_t options,
                    Meter &meter);
    // The target with the groups' texts in; stops once longer than `limit`.
    std::string expand(std::string_view subject, std::string_view target, std::size_t limit) const;

    std::string m_text;
    std::string m_error;
    std::size_t m_errorOffset = 0;
    std::unique_ptr<Engine> m_engine;
    std::optional<RequiredText> m_required;
};

// Gives the machine code memory no compiled pattern uses any more back to the system (the
// engine keeps it for later patterns otherwise).
void releaseUnusedCode();

} // namespace pattern
