#pragma once

#include "content_digest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmo {

struct LoadContext;

// A list of names groups draw members from: a provider's proxies, the profile's own proxies
// in name order, a group's own list. Its digest is over the names themselves, taken at the
// first ask.
struct NameSource {
    std::vector<const std::string *> names;

    const Digest &digest() const;

private:
    mutable std::optional<Digest> m_digest;
};

// What a pattern decided over one list of names: which it matches (a bit a name, none kept
// when it matches none), or nothing when its use went past a limit.
struct SourceDecision {
    std::vector<std::uint64_t> matched;
    std::size_t count = 0;  // names in the list it was decided over
    std::uint64_t work = 0; // what matching took, compiling aside
    bool pastLimit = false;
    bool used = false; // asked for by the job at hand

    bool test(std::size_t i) const
    {
        return i < count && !matched.empty() && ((matched[i / 64] >> (i % 64)) & 1) != 0;
    }
    // Calls `take(i)` for each name it matches, in order.
    template <typename Take> void forEachMatched(Take take) const
    {
        for (std::size_t word = 0; word < matched.size(); ++word) {
            for (std::uint64_t bits = matched[word]; bits != 0; bits &= bits - 1)
                take(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
        }
    }
};

// What the patterns of groups decided over the lists of names they draw from, kept from one
// job to the next while the lists stay the same: a group filter or exclusion over a provider's
// proxies is one use of the job, decided once however many groups write the same pattern, and
// a provider update that leaves a list as it was matches nothing again.
//
// A decision is keyed by the digests of its pattern and of the names it was decided over, and
// kept with the work it took: a job that finds it takes that work from its allowance again,
// where the use stands in the profile's order, so a job spends the same whether it matches
// anew or not. One that no longer fits there is past the limit, as it would be if matched
// anew; a decision past a limit is never kept.
class SourceDecisions {
public:
    // Which names of `source` the pattern matches, decided in one use of the job at the first
    // ask.
    const SourceDecision &decide(std::string_view pattern, const NameSource &source,
                                 LoadContext &job);
    // Lets go of what the last job did not ask for and of what went past a limit.
    void endJob();

private:
    struct Key {
        Digest pattern;
        Digest source;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const
        {
            return DigestHash()(key.pattern) ^ DigestHash()(key.source);
        }
    };

    std::unordered_map<Key, SourceDecision, KeyHash> m_decisions;
};

} // namespace pelmo
