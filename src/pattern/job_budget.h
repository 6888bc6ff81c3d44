#pragma once

#include "pattern/pattern_limits.h"

#include <cstdint>
#include <string_view>

namespace pattern {

// The work of compiling `text` (pattern_limits.h).
std::uint64_t compileWork(std::string_view text);
// What one use of a pattern over a list of `texts` texts may take at most.
std::uint64_t useCeiling(std::size_t texts);

// What one job may spend on patterns: a fixed allowance of work (kJobWork), counted in steps
// of the engine (pattern_limits.h), so the same profile gives the same outcome on every run,
// on any machine, idle or busy.
//
// The job spends it use by use (PatternUse), in the order the profile gives them; each use
// takes what it spends, up to its own ceiling and what the job has left. Once the job has
// nothing left, the uses after that point match nothing; the ones before keep their answers.
// One budget serves one thread.
class JobBudget {
public:
    explicit JobBudget(std::uint64_t allowance = kJobWork);

    std::uint64_t allowance() const { return m_allowance; }
    std::uint64_t spent() const { return m_spent; }
    std::uint64_t left() const { return m_allowance - m_spent; }
    // Takes `work` (at most what is left).
    void spend(std::uint64_t work);

    // What the job did, for the journal: the matches run (a rename of one text counts once)
    // and the items the engine tried in them.
    std::uint64_t matches() const { return m_matches; }
    std::uint64_t steps() const { return m_steps; }
    void countMatch(std::uint64_t steps)
    {
        ++m_matches;
        m_steps += steps;
    }

private:
    std::uint64_t m_allowance;
    std::uint64_t m_spent = 0;
    std::uint64_t m_matches = 0;
    std::uint64_t m_steps = 0;
};

} // namespace pattern
