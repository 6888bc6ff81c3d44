#pragma once

namespace record {

// Arrays and objects nested deeper than this are refused before anything is built: copying,
// printing or comparing such a tree recurses once per level and would overflow the stack.
inline constexpr int kMaxJsonDepth = 512;

} // namespace record
