/*
 * Holds a job's latest patterns in a list ordered by use, with a map for lookup whose keys are
 * views of the list's strings. use() decides what is held; get() compiles on first need.
 */
#include "pattern_cache.h"

#include "pattern/job_budget.h"

namespace pelmo {

std::uint64_t PatternCache::use(std::string_view text)
{
    if (const auto found = m_held.find(text); found != m_held.end()) {
        // Moving the node keeps its string and iterator valid, so the map entry needs no change.
        m_order.splice(m_order.begin(), m_order, found->second.place);
        return 0;
    }
    if (m_order.size() == kHeld) {
        // The map entry goes first, because its key views the string that pop_back() destroys.
        m_held.erase(m_order.back());
        m_order.pop_back();
    }
    m_order.emplace_front(text);
    m_held.emplace(m_order.front(), Held{m_order.begin(), nullptr});
    return pattern::compileWork(text);
}

NamePattern &PatternCache::get(std::string_view text)
{
    auto found = m_held.find(text);
    if (found == m_held.end()) {
        use(text);
        found = m_held.find(text);
    }
    if (!found->second.pattern) {
        found->second.pattern = std::make_unique<NamePattern>(text);
        ++m_compiled;
    }
    return *found->second.pattern;
}

std::vector<std::string> PatternCache::mark() const
{
    return {m_order.begin(), m_order.end()};
}

void PatternCache::restore(const std::vector<std::string> &mark)
{
    std::unordered_map<std::string_view, Held> kept;
    std::list<std::string> order;
    for (const std::string &text : mark) {
        order.push_back(text);
        auto held = m_held.find(text);
        kept.emplace(order.back(),
                     Held{std::prev(order.end()),
                          held == m_held.end() ? nullptr : std::move(held->second.pattern)});
    }
    m_held = std::move(kept);
    m_order = std::move(order);
}

} // namespace pelmo
