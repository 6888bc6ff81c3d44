#include "pattern/pattern_use.h"

#include "pattern/name_pattern.h"

#include <algorithm>

namespace pattern {

PatternUse::PatternUse(JobBudget &budget, std::uint64_t ceiling, std::uint64_t compile)
    : m_budget(budget)
    , m_allowance(std::min(ceiling, budget.left()))
{
    if (compile <= m_allowance) {
        m_spent = compile;
        m_budget.spend(compile);
    } else {
        pastAllowance();
    }
}

void PatternUse::pastAllowance()
{
    m_budget.spend(m_allowance - m_spent);
    m_spent = m_allowance;
    m_pastLimit = true;
}

bool PatternUse::counted(bool answered, std::uint64_t work, std::uint64_t steps)
{
    m_budget.countMatch(steps);
    const std::uint64_t taken = std::min(work, m_allowance - m_spent);
    m_spent += taken;
    m_budget.spend(taken);
    if (!answered)
        m_pastLimit = true; // the match went past its own limit or what the use had left
    return answered;
}

bool PatternUse::matches(NamePattern &pattern, std::string_view text)
{
    if (m_pastLimit)
        return false;
    MatchWork work{m_allowance - m_spent};
    const std::optional<bool> matched = pattern.matches(text, work);
    return counted(matched.has_value(), work.spent, work.steps) && *matched;
}

std::string PatternUse::replaceAll(NamePattern &pattern, std::string_view text,
                                   std::string_view target, std::size_t limit)
{
    if (m_pastLimit)
        return std::string(text);
    MatchWork work{m_allowance - m_spent};
    std::optional<std::string> replaced = pattern.replaceAll(text, target, limit, work);
    if (!counted(replaced.has_value(), work.spent, work.steps))
        return std::string(text);
    return std::move(*replaced);
}

} // namespace pattern
