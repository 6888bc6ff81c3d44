/*
 * Charges a pattern's compiling and matching to the job's shared budget and ends the use for good
 * at the first limit passed. The constructor charges compiling, so started() has to hold before
 * the pattern is compiled. Each match then runs under matchLimit(), and counted() charges what it
 * reports.
 */
#include "pattern/pattern_use.h"

#include "pattern/name_pattern.h"

#include <algorithm>

namespace pattern {

PatternUse::PatternUse(JobBudget &budget, std::size_t texts, std::uint64_t compile)
    : m_budget(budget)
    , m_allowed(budget.allowanceFor(texts, compile))
    , m_allowance(m_allowed.total())
    , m_compile(compile)
{
    if (compile <= m_allowance)
        take(compile);
    else
        pastAllowance();
}

void PatternUse::take(std::uint64_t work)
{
    // The clamp keeps m_spent at or below m_allowance, so this unsigned subtraction cannot wrap.
    const std::uint64_t taken = std::min(work, m_allowance - m_spent);
    m_budget.take(m_allowed, m_spent, taken);
    m_spent += taken;
}

void PatternUse::pastAllowance()
{
    take(m_allowance - m_spent);
    m_pastLimit = true;
}

std::uint64_t PatternUse::pacedAllowance() const
{
    if (m_allowed.floor == 0)
        return m_allowance;
    // Counts the text about to be matched: with m_compile 0 and no text done, 0 + 8192 + 1 * 64 =
    // 8256 steps, then 64 more per text.
    const std::uint64_t paced = m_compile + kUseFloorSlack + (m_texts + 1) * kUseFloorPerText;
    return m_allowed.rest + std::min(m_allowed.floor, paced);
}

std::uint64_t PatternUse::matchLimit() const
{
    const std::uint64_t paced = pacedAllowance();
    return paced > m_spent ? paced - m_spent : 0;
}

bool PatternUse::counted(bool answered, std::uint64_t work, std::uint64_t steps)
{
    ++m_texts;
    m_budget.countMatch(steps);
    take(work);
    if (!answered)
        m_pastLimit = true; // the match went past its own limit or what the use had left
    return answered;
}

bool PatternUse::matches(NamePattern &pattern, std::string_view text)
{
    if (m_pastLimit)
        return false;
    MatchWork work{matchLimit()};
    const std::optional<bool> matched = pattern.matches(text, work);
    // counted() stands first so that unanswered matches are charged too, and *matched is read only
    // when it holds a value.
    return counted(matched.has_value(), work.spent, work.steps) && *matched;
}

std::string PatternUse::replaceAll(NamePattern &pattern, std::string_view text,
                                   std::string_view target, std::size_t limit)
{
    if (m_pastLimit)
        return std::string(text);
    MatchWork work{matchLimit()};
    std::optional<std::string> replaced = pattern.replaceAll(text, target, limit, work);
    if (!counted(replaced.has_value(), work.spent, work.steps))
        return std::string(text);
    return std::move(*replaced);
}

} // namespace pattern
