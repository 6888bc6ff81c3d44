#pragma once

#include <cstddef>
#include <cstdint>

namespace pattern {

// What a profile's pattern may take, in the core and in the application's preview alike, so
// that a pattern matches the same names on both sides. Everything is counted in work, never
// in time, so that the same patterns and names give the same outcome on any machine, idle or
// busy.
//
// The unit of work is a step of the engine: an item of a pattern tried at a place of a text.
// Where the engine moves over a text without trying items (a scan for the end of ".*"), every
// kMovedBytesPerStep bytes it moves count one step. On this machine a step takes about 5 ns.
inline constexpr std::uint64_t kMovedBytesPerStep = 4;
// One match may take kMatchSteps steps and kHeapKiB KiB of the engine's backtracking memory; a
// match that goes past either gives no answer.
inline constexpr std::uint32_t kMatchSteps = 100'000;
inline constexpr std::uint32_t kHeapKiB = 8 * 1024;
// Besides its steps, a match costs a fixed part and one step for every kReadBytesPerStep bytes
// of its text (the engine's own search for where a match may start).
inline constexpr std::uint64_t kMatchWork = 8;
inline constexpr std::uint64_t kReadBytesPerStep = 64;
// Compiling a pattern (to the engine's code and then to machine code) costs a fixed part and
// a part for each byte of its text.
inline constexpr std::uint64_t kCompileWork = 10'000;
inline constexpr std::uint64_t kCompileWorkPerByte = 64;
// All patterns of one job together (a setup of the core with every provider, rename, filter
// and exclusion in it, a batch of provider updates, one build of the configuration in the
// application): about twice what a profile of 200,000 proxies with 30 region filters takes
// (110 million), and between one and three seconds of work.
inline constexpr std::uint64_t kJobWork = 224'000'000;
// One use (a pattern over one list of names) may take kUseWorkPerText steps for each text of
// the list, at least kUseWorkFloor and at most kUseWorkCeiling (an exclusion that no text
// decides, over 200,000 names, takes some 50 million): a costly pattern stops there, and the
// uses after it keep what the job has left.
inline constexpr std::uint64_t kUseWorkPerText = 4'096;
inline constexpr std::uint64_t kUseWorkFloor = 1'000'000;
inline constexpr std::uint64_t kUseWorkCeiling = 64'000'000;
// Where the job has less left than a use's ceiling, the use has besides a floor of its own:
// kUseFloorPerText steps a text (a region filter over ordinary names costs some 20 to 40 a
// name) and what compiling its pattern costs. A cheap use so decides its list even after
// costly ones spent the job's allowance. All uses' floors together take at most kJobFloorWork.
// A use draws on its floor text by text: by the end of its n-th text it may have taken what
// compiling cost, kUseFloorSlack and n times kUseFloorPerText. So a costly use stops after a
// text or two and leaves the floors to the cheap uses after it.
inline constexpr std::uint64_t kUseFloorPerText = 64;
inline constexpr std::uint64_t kUseFloorSlack = 8'192;
inline constexpr std::uint64_t kJobFloorWork = 64'000'000;
// The longest name (of a proxy or a group) the core takes, in bytes: every text a pattern
// meets is one of these.
inline constexpr std::size_t kNameBytes = 512;

} // namespace pattern
