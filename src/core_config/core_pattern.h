#pragma once

#include <QString>

#include <memory>
#include <optional>

// A regular expression in the core's dialect, read by the very wrapper the core reads its
// patterns with (pattern/name_pattern.h): the same engine, options, refusals and limits, so a
// pattern means here what it means there. Its matches are one use of a job's budget
// (pattern/pattern_use.h): one that goes past a limit matches nothing from then on
// (pastLimit()), so a pattern from the user cannot make a match run away.
class CorePattern {
public:
    // Case-sensitive, "." not matching line ends.
    explicit CorePattern(const QString &pattern);
    ~CorePattern();
    CorePattern(CorePattern &&) noexcept;
    CorePattern &operator=(CorePattern &&) noexcept;

    // The engine's message when the pattern does not compile, nothing when it does.
    static std::optional<QString> error(const QString &pattern);

    bool isValid() const;
    bool pastLimit() const;
    // Whether the pattern matches anywhere in `text`; an invalid pattern matches nothing. Not
    // const: a match past a limit ends the pattern's use.
    bool matches(const QString &text);

private:
    struct Use;
    std::unique_ptr<Use> m_use;
};
