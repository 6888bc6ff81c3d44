#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace re2 {
class RE2;
}

// A regular expression in the core's dialect (RE2: no look-around, no back-references),
// matched in time linear in the text. Names of proxies and groups are matched with it, so a
// pattern from the user cannot make a match run away.
class CorePattern {
public:
    // Case-sensitive, "." not matching line ends.
    explicit CorePattern(const QString &pattern);
    ~CorePattern();
    CorePattern(const CorePattern &) = default;
    CorePattern &operator=(const CorePattern &) = default;

    // The engine's message when the pattern does not compile, nothing when it does.
    static std::optional<QString> error(const QString &pattern);

    bool isValid() const;
    // Whether the pattern matches anywhere in `text`; an invalid pattern matches nothing.
    bool matches(const QString &text) const;

private:
    std::shared_ptr<const re2::RE2> m_re;
};
