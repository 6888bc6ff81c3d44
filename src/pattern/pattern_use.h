#pragma once

#include "pattern/job_budget.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pattern {

class NamePattern;

// One use of a pattern within a job: the pattern over one list of texts (a provider's names,
// the members a group draws from one source), which either decides every text or none. A use
// that goes past a limit (a match past the engine's steps or memory, or the use past its share
// of the job's time) matches nothing from then on, and its user takes nothing of what it
// matched before either: a filter takes none of the texts, an exclusion takes none out, a
// rename leaves every name as it was. The other uses of the job, of this pattern too, keep
// theirs. Begins when made, ends when destroyed; one use of a budget at a time.
class PatternUse {
public:
    PatternUse(NamePattern &pattern, JobBudget &budget, std::uint64_t weight);
    ~PatternUse();
    PatternUse(const PatternUse &) = delete;
    PatternUse &operator=(const PatternUse &) = delete;

    const NamePattern &pattern() const { return m_pattern; }
    bool pastLimit() const { return m_pastLimit; }

    // Whether the pattern matches anywhere in `text`; false once the use is past a limit.
    bool matches(std::string_view text);
    // The text with every match replaced (NamePattern::replaceAll); the text as it is once
    // the use is past a limit.
    std::string replaceAll(std::string_view text, std::string_view target,
                           std::size_t limit = std::string::npos);

private:
    // Counts one match; false (and the use past its limit) when it gave no answer or the use
    // has now spent its share.
    bool counted(bool answered);
    // The use's time counts from its first match.
    void startOnce();

    NamePattern &m_pattern;
    JobBudget &m_budget;
    std::chrono::nanoseconds m_allowance;
    std::chrono::nanoseconds m_spent{0};
    bool m_pastLimit = false;
    bool m_started = false;
};

} // namespace pattern
