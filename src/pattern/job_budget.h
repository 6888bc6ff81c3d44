#pragma once

#include "pattern/pattern_limits.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pattern {

// The work of compiling `text` (pattern_limits.h).
std::uint64_t compileWork(std::string_view text);
// What one use of a pattern over a list of `texts` texts may take of the job's allowance.
std::uint64_t useCeiling(std::size_t texts);

// What a use may take: a part of what the job has left, and, once that no longer reaches the
// use's own ceiling, a floor of its own.
struct UseAllowance {
    std::uint64_t floor = 0;
    std::uint64_t rest = 0;
    std::uint64_t total() const { return floor + rest; }
};

// What one job may spend on patterns: a fixed allowance of work (kJobWork), and the floors of
// its uses (kJobFloorWork), counted in steps of the engine (pattern_limits.h), so the same
// profile gives the same outcome on every run, on any machine, idle or busy.
//
// The job spends it use by use (PatternUse), in the order the profile gives them. Each use
// takes what it spends from the job's allowance, up to its own ceiling; where the allowance
// left is less than that, the use may go on into a floor of its own (what compiling its pattern
// costs and kUseFloorPerText steps a text). So a costly use stops at its ceiling and takes no
// floor, and once the job's allowance is spent, a use after that point decides its list only
// if its floor is enough (a cheap use does); the others match nothing, having taken little of
// the floors, as a use draws on its floor a text at a time (PatternUse). The uses before that
// point keep their answers. One budget serves one thread.
class JobBudget {
public:
    explicit JobBudget(std::uint64_t allowance = kJobWork, std::uint64_t floors = kJobFloorWork);

    // What a use over `texts` texts whose pattern costs `compile` to compile may take where
    // the job stands.
    UseAllowance allowanceFor(std::size_t texts, std::uint64_t compile = 0) const;
    // Takes `work` more for a use allowed `allowed` that took `taken` already: from the job's
    // allowance first, then from the use's floor.
    void take(const UseAllowance &allowed, std::uint64_t taken, std::uint64_t work);

    // All the job may take and what it took, floors included.
    std::uint64_t allowance() const { return m_allowance + m_floors; }
    std::uint64_t spent() const { return m_spent + m_floorsSpent; }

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
    std::uint64_t m_floors;
    std::uint64_t m_spent = 0;
    std::uint64_t m_floorsSpent = 0;
    std::uint64_t m_matches = 0;
    std::uint64_t m_steps = 0;
};

} // namespace pattern
