#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace pattern {

// What a profile's pattern may take, in the core and in the application's preview alike, so
// that a pattern matches the same names on both sides.
//
// One match: steps of the engine and KiB of its backtracking memory. A match that goes past
// either gives no answer; the same pattern and name give the same outcome on any machine.
inline constexpr std::uint32_t kMatchSteps = 100'000;
inline constexpr std::uint32_t kHeapKiB = 8 * 1024;
// All matches of one job together: a setup of the core with every provider, rename, filter
// and exclusion in it, a batch of provider updates, one build of the configuration in the
// application. Counted in the job thread's own CPU time, never the wall clock, so that a busy
// machine gives the same result as an idle one (job_budget.h).
inline constexpr std::chrono::milliseconds kJobTime{2'000};
// The longest name (of a proxy or a group) the core takes, in bytes: every text a pattern
// meets is one of these.
inline constexpr std::size_t kNameBytes = 512;

} // namespace pattern
