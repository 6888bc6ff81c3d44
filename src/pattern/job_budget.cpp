#include "pattern/job_budget.h"

#include <algorithm>

namespace pattern {

std::uint64_t compileWork(std::string_view text)
{
    return kCompileWork + kCompileWorkPerByte * text.size();
}

std::uint64_t useCeiling(std::size_t texts)
{
    const std::uint64_t rate =
        texts > kUseWorkCeiling / kUseWorkPerText ? kUseWorkCeiling : texts * kUseWorkPerText;
    return std::clamp(rate, kUseWorkFloor, kUseWorkCeiling);
}

JobBudget::JobBudget(std::uint64_t allowance, std::uint64_t floors)
    : m_allowance(allowance)
    , m_floors(floors)
{
}

UseAllowance JobBudget::allowanceFor(std::size_t texts, std::uint64_t compile) const
{
    const std::uint64_t ceiling = useCeiling(texts);
    const std::uint64_t left = m_allowance - m_spent;
    // The floor is for uses the job's allowance no longer covers, not for a use past its own
    // ceiling.
    if (left >= ceiling)
        return {0, ceiling};
    const std::uint64_t floorsLeft = m_floors - m_floorsSpent;
    const std::uint64_t floor =
        texts > floorsLeft / kUseFloorPerText ? floorsLeft : texts * kUseFloorPerText;
    return {std::min(floor + std::min(compile, floorsLeft), floorsLeft), left};
}

void JobBudget::take(const UseAllowance &allowed, std::uint64_t taken, std::uint64_t work)
{
    // From the job's allowance first, then from the floor.
    const std::uint64_t restLeft = allowed.rest - std::min(taken, allowed.rest);
    const std::uint64_t fromRest = std::min(work, restLeft);
    m_spent = std::min(m_allowance, m_spent + fromRest);
    m_floorsSpent = std::min(m_floors, m_floorsSpent + (work - fromRest));
}

} // namespace pattern
