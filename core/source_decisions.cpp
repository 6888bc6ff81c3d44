/*
 * Matches a pattern against a list of names at most once a job and keeps the bits for later jobs.
 * decide() looks the pair up by digest, then returns, charges again or computes the decision.
 * endJob() belongs between jobs: it clears the used marks that tell a decision already charged
 * from one still to be charged.
 */
#include "source_decisions.h"

#include "load_context.h"
#include "pattern/pattern_use.h"

namespace pelmo {

// The names must stay unchanged after the first call, since the cached digest is not taken again.
const Digest &NameSource::digest() const
{
    if (!m_digest) {
        ContentDigest digestOf;
        for (const std::string *name : names)
            digestOf.add(*name);
        m_digest = digestOf.result();
    }
    return *m_digest;
}

const SourceDecision &SourceDecisions::decide(std::string_view pattern, const NameSource &source,
                                              LoadContext &job)
{
    static const SourceDecision nothing;
    const std::size_t count = source.names.size();
    // A list without names has nothing to decide.
    if (count == 0)
        return nothing;
    const Key key{ContentDigest().add(pattern).result(), source.digest()};
    auto found = m_decisions.find(key);
    if (found != m_decisions.end() && found->second.used)
        return found->second;
    const std::uint64_t compile = job.patterns.use(pattern);
    // A kept decision costs this job its compiling plus the recorded matching work, though nothing
    // is matched.
    if (found != m_decisions.end() && found->second.count == count) {
        SourceDecision &kept = found->second;
        kept.used = true;
        const pattern::UseAllowance allowed = job.budget.allowanceFor(count, compile);
        if (compile + kept.work <= allowed.total()) {
            job.budget.take(allowed, 0, compile + kept.work);
            return kept;
        }
        // Matched anew, it would go past the limit here, having taken all it may.
        job.budget.take(allowed, 0, allowed.total());
        // Marked used, so later asks in this job get the refusal without a second charge.
        kept = SourceDecision{{}, count, 0, true, true};
        return kept;
    }

    SourceDecision decision;
    decision.count = count;
    decision.used = true;
    pattern::PatternUse use(job.budget, count, compile);
    // A pattern that does not compile matches nothing, at no work.
    if (use.started() && job.patterns.get(pattern).ok()) {
        NamePattern &compiled = job.patterns.get(pattern);
        // One bit a name in whole words: 65 names take two, and name 64 is bit 0 of the second.
        std::vector<std::uint64_t> matched((count + 63) / 64, 0);
        bool any = false;
        for (std::size_t i = 0; i < count && !use.pastLimit(); ++i) {
            if (use.matches(compiled, *source.names[i])) {
                matched[i / 64] |= std::uint64_t(1) << (i % 64);
                any = true;
            }
        }
        if (any)
            decision.matched = std::move(matched);
    }
    decision.pastLimit = use.pastLimit();
    if (decision.pastLimit)
        decision.matched.clear();
    // The min keeps the unsigned subtraction from wrapping when less than the compile cost was
    // spent.
    decision.work = use.spent() - std::min(use.spent(), compile);
    if (found != m_decisions.end()) {
        found->second = std::move(decision);
        return found->second;
    }
    return m_decisions.emplace(key, std::move(decision)).first->second;
}

void SourceDecisions::endJob()
{
    // Erasing comes before the marks are cleared; the other way round, every decision would go.
    std::erase_if(m_decisions,
                  [](const auto &entry) { return !entry.second.used || entry.second.pastLimit; });
    for (auto &[key, decision] : m_decisions)
        decision.used = false;
}

} // namespace pelmo
