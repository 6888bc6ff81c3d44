#include "pattern/job_budget.h"

#include <algorithm>
#include <ctime>

namespace pattern {
namespace {

// A text's fixed part of the weight, as bytes: what a match costs besides reading the text.
constexpr std::uint64_t kWeightPerText = 64;
// How often the thread's clock is read while a use runs: at most every millisecond of wall
// time, and no more often than every 20 µs however small the use's allowance.
constexpr std::chrono::nanoseconds kLongestSlice = std::chrono::milliseconds(1);
constexpr std::chrono::nanoseconds kShortestSlice = std::chrono::microseconds(20);

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

std::uint64_t weightOf(std::size_t bytes, std::size_t texts)
{
    return bytes + texts * kWeightPerText;
}

JobBudget::JobBudget(std::chrono::nanoseconds total)
    : m_total(total)
{
}

void JobBudget::plan(std::uint64_t weight)
{
    m_plannedLeft += weight;
}

std::chrono::nanoseconds JobBudget::begin(std::uint64_t weight)
{
    const std::uint64_t planned = std::max(m_plannedLeft, std::max<std::uint64_t>(weight, 1));
    m_plannedLeft = planned - weight;
    const auto left = std::max(m_total - m_spent, std::chrono::nanoseconds(0));
    const long double part = static_cast<long double>(weight) / static_cast<long double>(planned);
    return std::chrono::nanoseconds(
        static_cast<std::chrono::nanoseconds::rep>(static_cast<long double>(left.count()) * part));
}

void JobBudget::start()
{
    m_lastCpu = threadCpuTime();
    m_lastWall = Clock::now();
}

void JobBudget::charge(std::chrono::nanoseconds &useSpent)
{
    const auto now = threadCpuTime();
    const auto took = now - m_lastCpu;
    m_lastCpu = now;
    m_lastWall = Clock::now();
    m_spent += took;
    useSpent += took;
}

bool JobBudget::spentAfterMatch(std::chrono::nanoseconds &useSpent,
                                std::chrono::nanoseconds allowance)
{
    ++m_matches;
    // The wall clock only says when the thread's clock is worth reading: the thread cannot
    // have run longer than the wall clock went.
    const auto slice = std::clamp(allowance - useSpent, kShortestSlice, kLongestSlice);
    if (Clock::now() - m_lastWall >= slice)
        charge(useSpent);
    return useSpent >= allowance || m_spent >= m_total;
}

} // namespace pattern
