#pragma once

#include "enum/enums.h"

#include <chrono>

// The time limits of requests to the core, in one place. Tests shrink every limit (and the
// clean-up delay after it) through `scale` instead of waiting for seconds.
struct RequestTiming {
    double scale = 1.0;
    // A request's pending entry outlives its limit by this much, so a late reply still finds
    // it (and is then ignored).
    std::chrono::milliseconds cleanupDelay{300};

    // The limit of each action: 5 s for getProxies, 6 s for asyncTestDelay, 60 s for geodata and
    // provider updates, 120 s for whole configurations, 30 s for everything else.
    static std::chrono::milliseconds limitFor(ActionMethod method);

    std::chrono::milliseconds scaled(std::chrono::milliseconds duration) const
    {
        return std::chrono::milliseconds(static_cast<long long>(duration.count() * scale));
    }
};
