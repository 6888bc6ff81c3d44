#pragma once

#include "limit_report.h"
#include "pattern/job_budget.h"
#include "pattern_cache.h"

#include <cstddef>
#include <cstdint>

namespace pelmo {

// What one job of the core shares while it loads a configuration's proxies: its compiled
// patterns, the one allowance of work all their uses take from, what went past a limit, and
// how much it read.
struct LoadContext {
    explicit LoadContext(std::uint64_t allowance = pattern::kJobWork,
                         std::uint64_t floors = pattern::kJobFloorWork)
        : budget(allowance, floors)
    {
    }

    PatternCache patterns;
    pattern::JobBudget budget;
    LimitReport report;
    // Providers whose proxies were selected (filtered and renamed) during the job.
    std::size_t providerSelections = 0;
};

} // namespace pelmo
