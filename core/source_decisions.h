#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmo {

struct LoadContext;

// A list of names groups draw members from: a provider's proxies, the profile's own proxies
// in name order, a group's own list. `version` changes whenever the names do.
struct NameSource {
    std::string key;
    std::uint64_t version = 0;
    std::vector<const std::string *> names;
};

// The weight of a list of names as a job plans its uses (pattern::weightOf).
std::uint64_t weightOfNames(const std::vector<const std::string *> &names);

// What a pattern decided over one list of names: which it matches, or nothing when its use
// went past a limit.
struct SourceDecision {
    std::vector<char> matched;
    bool pastLimit = false;
    // Decided in this job (not kept from an earlier one).
    bool fresh = false;
    bool used = false;
};

// What the patterns of groups decided over the lists of names they draw from, kept from one
// job to the next while the lists stay the same: a group filter or exclusion over a provider's
// proxies is one use of the job, decided once however many groups write the same pattern, and
// a provider update that leaves a list as it was matches nothing again.
class SourceDecisions {
public:
    // Adds the use of `pattern` over `source` to the job's plan, unless it is planned or
    // decided already. `estimate` stands for the source's weight when its names are not known
    // yet.
    void plan(std::string_view pattern, const NameSource &source, std::uint64_t estimate,
              LoadContext &job);
    // Which names of `source` the pattern matches, decided in one use of the job at the first
    // ask.
    const SourceDecision &decide(std::string_view pattern, const NameSource &source,
                                 LoadContext &job);
    // Lets go of what the last job did not ask for, and of what the plan reserved.
    void endJob();

private:
    static std::string keyOf(std::string_view pattern, const NameSource &source);

    std::unordered_map<std::string, SourceDecision> m_decisions;
    std::unordered_set<std::string> m_planned;
};

} // namespace pelmo
