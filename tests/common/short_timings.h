#pragma once

#include "common/net/network_timings.h"

// Time limits for tests: long enough for a loaded machine, short enough that a request
// nobody answers ends within a few seconds.
inline NetworkTimings shortTimings()
{
    using namespace std::chrono_literals;
    const HttpLimits limits{2000ms, 3000ms};
    NetworkTimings timings;
    timings.remoteFetch = limits;
    timings.dohQuery = limits;
    timings.healthProbe = limits;
    timings.remoteConfigDeadline = 8000ms;
    timings.ipTrace = limits;
    timings.ipCheckWait = 2000ms;
    timings.updateCheck = limits;
    timings.subscription = {2000ms, std::nullopt, 2000ms, NetworkTimings().subscription.maxBody};
    return timings;
}
