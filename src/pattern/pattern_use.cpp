#include "pattern/pattern_use.h"

#include "pattern/name_pattern.h"

namespace pattern {

PatternUse::PatternUse(NamePattern &pattern, JobBudget &budget, std::uint64_t weight)
    : m_pattern(pattern)
    , m_budget(budget)
    , m_allowance(budget.begin(weight))
    // A job with no time left decides nothing; a use with no text has nothing to decide.
    , m_pastLimit(weight > 0 && m_allowance <= std::chrono::nanoseconds(0) && pattern.ok())
{
}

PatternUse::~PatternUse()
{
    if (m_started)
        m_budget.charge(m_spent);
}

bool PatternUse::counted(bool answered)
{
    if (!answered || m_budget.spentAfterMatch(m_spent, m_allowance))
        m_pastLimit = true;
    return !m_pastLimit;
}

bool PatternUse::matches(std::string_view text)
{
    if (m_pastLimit || !m_pattern.ok())
        return false;
    startOnce();
    const std::optional<bool> matched = m_pattern.matches(text);
    return counted(matched.has_value()) && *matched;
}

std::string PatternUse::replaceAll(std::string_view text, std::string_view target,
                                   std::size_t limit)
{
    if (m_pastLimit || !m_pattern.ok())
        return std::string(text);
    startOnce();
    std::optional<std::string> replaced = m_pattern.replaceAll(text, target, limit);
    if (!counted(replaced.has_value()))
        return std::string(text);
    return std::move(*replaced);
}

void PatternUse::startOnce()
{
    if (m_started)
        return;
    m_started = true;
    m_budget.start();
}

} // namespace pattern
