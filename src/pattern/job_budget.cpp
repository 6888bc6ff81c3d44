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
    const std::uint64_t floorsLeft = m_floors - m_floorsSpent;
    const std::uint64_t floor =
        texts > floorsLeft / kUseFloorPerText ? floorsLeft : texts * kUseFloorPerText;
    return {std::min(floor + std::min(compile, floorsLeft), floorsLeft),
            std::min(useCeiling(texts), m_allowance - m_spent)};
}

void JobBudget::take(const UseAllowance &allowed, std::uint64_t taken, std::uint64_t work)
{
    const std::uint64_t floorLeft = allowed.floor - std::min(taken, allowed.floor);
    const std::uint64_t fromFloor = std::min(work, floorLeft);
    m_floorsSpent = std::min(m_floors, m_floorsSpent + fromFloor);
    m_spent = std::min(m_allowance, m_spent + (work - fromFloor));
}

} // namespace pattern
