#include "source_decisions.h"

#include "load_context.h"
#include "pattern/pattern_use.h"

namespace pelmo {

std::uint64_t weightOfNames(const std::vector<const std::string *> &names)
{
    std::size_t bytes = 0;
    for (const std::string *name : names)
        bytes += name->size();
    return pattern::weightOf(bytes, names.size());
}

std::string SourceDecisions::keyOf(std::string_view pattern, const NameSource &source)
{
    std::string key(pattern);
    key += '\x1f';
    key += source.key;
    key += '\x1f';
    key += std::to_string(source.version);
    return key;
}

void SourceDecisions::plan(std::string_view pattern, const NameSource &source,
                           std::uint64_t estimate, LoadContext &job)
{
    const std::string key = keyOf(pattern, source);
    if (m_decisions.contains(key) || !m_planned.insert(key).second)
        return;
    job.budget.plan(estimate);
}

const SourceDecision &SourceDecisions::decide(std::string_view pattern, const NameSource &source,
                                              LoadContext &job)
{
    const std::string key = keyOf(pattern, source);
    auto found = m_decisions.find(key);
    if (found == m_decisions.end()) {
        SourceDecision decision;
        decision.fresh = true;
        decision.matched.assign(source.names.size(), 0);
        pattern::PatternUse use(job.patterns.get(pattern), job.budget, weightOfNames(source.names));
        for (std::size_t i = 0; i < source.names.size() && !use.pastLimit(); ++i)
            decision.matched[i] = use.matches(*source.names[i]) ? 1 : 0;
        if (use.pastLimit()) {
            decision.pastLimit = true;
            decision.matched.assign(source.names.size(), 0);
        }
        found = m_decisions.emplace(key, std::move(decision)).first;
    }
    found->second.used = true;
    return found->second;
}

void SourceDecisions::endJob()
{
    std::erase_if(m_decisions, [](const auto &entry) { return !entry.second.used; });
    for (auto &[key, decision] : m_decisions) {
        decision.used = false;
        decision.fresh = false;
    }
    m_planned.clear();
}

} // namespace pelmo
