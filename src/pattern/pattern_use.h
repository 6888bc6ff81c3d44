#pragma once

#include "pattern/job_budget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pattern {

class NamePattern;

// One use of a pattern within a job: the pattern over one list of texts (a provider's names,
// the members a group draws from one source), which either decides every text or none.
//
// The use over `texts` texts may take what the job allows it (JobBudget::allowanceFor): it
// first takes what compiling its pattern costs (`compile`, nothing when the job has it
// compiled already), then each match's work, up to where the match stopped. A use that goes
// past a limit (a match past its own, or the use past what it may take, which it then has all
// taken) matches nothing from then on; its user takes nothing of what it matched before
// either: a filter takes none of the texts, an exclusion takes none out, a rename leaves every
// name as it was. The other uses of the job, of this pattern too, keep theirs. One use of a
// budget at a time.
class PatternUse {
public:
    PatternUse(JobBudget &budget, std::size_t texts, std::uint64_t compile);
    PatternUse(const PatternUse &) = delete;
    PatternUse &operator=(const PatternUse &) = delete;

    // Whether compiling fitted: the pattern may be compiled and matched.
    bool started() const { return !m_pastLimit; }
    bool pastLimit() const { return m_pastLimit; }
    // What the use took so far.
    std::uint64_t spent() const { return m_spent; }

    // Whether `pattern` matches anywhere in `text`; false once the use is past a limit.
    bool matches(NamePattern &pattern, std::string_view text);
    // The text with every match replaced (NamePattern::replaceAll); the text as it is once
    // the use is past a limit.
    std::string replaceAll(NamePattern &pattern, std::string_view text, std::string_view target,
                           std::size_t limit = std::string::npos);

private:
    // Takes the work of one match; false (and the use past its limit) when it gave no answer.
    bool counted(bool answered, std::uint64_t work, std::uint64_t steps);
    void pastAllowance();

    // Takes `work` more (at most what is left).
    void take(std::uint64_t work);
    // What the use may have taken once the text it matches next is done: where it draws on its
    // floor, the floor comes a text at a time (kUseFloorSlack ahead), so a use that costs more
    // than a cheap one stops after a few texts instead of taking its whole floor.
    std::uint64_t pacedAllowance() const;
    // What the next match may take.
    std::uint64_t matchLimit() const;

    JobBudget &m_budget;
    UseAllowance m_allowed;
    std::uint64_t m_allowance;
    std::uint64_t m_compile;
    std::uint64_t m_spent = 0;
    std::uint64_t m_texts = 0; // texts matched so far
    bool m_pastLimit = false;
};

} // namespace pattern
