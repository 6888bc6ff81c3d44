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

JobBudget::JobBudget(std::uint64_t allowance)
    : m_allowance(allowance)
{
}

void JobBudget::spend(std::uint64_t work)
{
    m_spent += std::min(work, left());
}

} // namespace pattern
