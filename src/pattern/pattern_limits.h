#pragma once

#include <cstdint>

namespace record {

// What one match of a profile's pattern may take, in the core and in the application's preview
// alike, so that a pattern matches the same names on both sides: steps of the engine, and KiB of
// its backtracking memory. A pattern that goes past either matches nothing.
inline constexpr std::uint32_t kPatternMatchSteps = 100'000;
inline constexpr std::uint32_t kPatternHeapKiB = 8 * 1024;

} // namespace record
