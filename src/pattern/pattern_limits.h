#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace pattern {

// What a profile's pattern may take, in the core and in the application's preview alike, so
// that a pattern matches the same names on both sides. A pattern that goes past any of them
// matches nothing from then on.
//
// One match: steps of the engine (counted afresh at each place an unanchored match starts)
// and KiB of its backtracking memory.
inline constexpr std::uint32_t kMatchSteps = 100'000;
inline constexpr std::uint32_t kHeapKiB = 8 * 1024;
// All matches of one pattern over one load of a configuration together: a limit per match is
// no bound when a profile names the pattern for thousands of long names. And all matches of
// all patterns of a load together, as a profile may write any number of patterns.
inline constexpr std::chrono::milliseconds kLoadTime{250};
inline constexpr std::chrono::milliseconds kLoadTimeAllPatterns{2'000};
// The longest proxy name the core takes, in bytes: one match costs up to the steps above for
// each place in the name it may start at.
inline constexpr std::size_t kNameBytes = 512;

} // namespace pattern
