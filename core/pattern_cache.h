#pragma once

#include "pattern/name_pattern.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmo {

using pattern::NamePattern;

// The patterns a job holds compiled: the kHeld it used last. A use of a pattern the job does
// not hold pays for compiling it, whether or not it then has to match (a decision kept from an
// earlier job does not): which patterns are held follows the uses in their order, so what a
// job spends on compiling is the same on every run, and what it holds at once stays bounded
// however many patterns a profile writes.
class PatternCache {
public:
    static constexpr std::size_t kHeld = 64;

    // Marks `text` as used now; gives what compiling it costs the use (nothing when held).
    std::uint64_t use(std::string_view text);
    // The compiled pattern of `text`, which the last use() named: compiled now if it is not
    // (its use kept an earlier decision until then). Valid until the next use().
    NamePattern &get(std::string_view text);
    // The patterns compiled in the job (for its figures).
    std::size_t compiled() const { return m_compiled; }

    // Which patterns are held, to go back to when uses counted ahead must be undone.
    std::vector<std::string> mark() const;
    void restore(const std::vector<std::string> &mark);

private:
    struct Held {
        std::list<std::string>::iterator place;
        std::unique_ptr<NamePattern> pattern; // null until a use has to match
    };
    std::list<std::string> m_order; // the last used first
    std::unordered_map<std::string_view, Held> m_held;
    std::size_t m_compiled = 0;
};

} // namespace pelmo
