#pragma once

#include "pattern/pattern_limits.h"

#include <chrono>
#include <cstdint>

namespace pattern {

class PatternUse;

// The weight of a list of texts a pattern is to match, in the unit JobBudget shares its time
// by: their bytes, and a fixed part for each text (a match costs something however short).
std::uint64_t weightOf(std::size_t bytes, std::size_t texts);

// What one job may spend matching patterns: the job thread's own CPU time (kJobTime), so that a
// busy machine, which only makes the job wait longer for its turns, gives the same result as
// an idle one.
//
// The job matches in uses (one pattern over one list of texts: a provider's names, a group's
// members), and the uses share the time by the text each has to match. The job first plans the
// weight of every use it will run; a use that begins may spend what the job has left times its
// part of the weight still to run. So a costly use stops at its share and the uses after it
// keep theirs, and all uses together never spend more than the job has.
//
// The thread's CPU clock is read only now and then (it costs more than a match of a short
// name): whenever the wall clock says that the use may have spent a slice of its allowance,
// and at the end of each use. The wall clock decides only when to look, never what counts.
// One budget serves one thread, and one use at a time.
class JobBudget {
public:
    explicit JobBudget(std::chrono::nanoseconds total = kJobTime);

    // Adds a use to come. Its weight is an estimate from above: a use that runs on more text
    // than it planned takes no more than the job has left.
    void plan(std::uint64_t weight);

    std::chrono::nanoseconds total() const { return m_total; }
    std::chrono::nanoseconds spent() const { return m_spent; }
    // The matches the job has run (a rename of one text counts once).
    std::uint64_t matches() const { return m_matches; }

private:
    friend class PatternUse;
    using Clock = std::chrono::steady_clock;

    // The allowance of a use of `weight` that begins now; the weight leaves the plan.
    std::chrono::nanoseconds begin(std::uint64_t weight);
    // Before a use's first match: from here the thread's time counts.
    void start();
    // After each match: reads the thread's clock when a slice may have gone by. True when
    // the use has spent its allowance (or the job its time).
    bool spentAfterMatch(std::chrono::nanoseconds &useSpent, std::chrono::nanoseconds allowance);
    // Reads the thread's clock and charges what went by since the last read.
    void charge(std::chrono::nanoseconds &useSpent);

    std::chrono::nanoseconds m_total;
    std::chrono::nanoseconds m_spent{0};
    std::uint64_t m_plannedLeft = 0;
    std::uint64_t m_matches = 0;
    std::chrono::nanoseconds m_lastCpu{0};
    Clock::time_point m_lastWall;
};

} // namespace pattern
