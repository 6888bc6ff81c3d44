#pragma once

#include "models/record/pattern_limits.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// A regular expression in the core's dialect: PCRE2's, with look-ahead and look-behind,
// back-references and inline flags anywhere, matched on code points; "\d", "\w" and letter
// case follow Unicode. The core reads its patterns with the same engine, options and limits,
// so a pattern means here what it means there.
//
// A match may take at most kMatchLimit steps of the engine and kHeapLimitKiB of its memory;
// a pattern that goes past either matches nothing from then on (pastLimit()), so a pattern
// from the user cannot make a match run away.
class CorePattern {
public:
    static constexpr std::uint32_t kMatchLimit = record::kPatternMatchSteps;
    static constexpr std::uint32_t kHeapLimitKiB = record::kPatternHeapKiB;

    // Case-sensitive, "." not matching line ends.
    explicit CorePattern(const QString &pattern);
    ~CorePattern();
    CorePattern(CorePattern &&) noexcept;
    CorePattern &operator=(CorePattern &&) noexcept;

    // The engine's message when the pattern does not compile, nothing when it does.
    static std::optional<QString> error(const QString &pattern);

    bool isValid() const;
    bool pastLimit() const { return m_pastLimit; }
    // Whether the pattern matches anywhere in `text`; an invalid pattern matches nothing. Not
    // const: a match past the limit ends the pattern's use.
    bool matches(const QString &text);

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    bool m_pastLimit = false;
};
