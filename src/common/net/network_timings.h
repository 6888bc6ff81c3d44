#pragma once

#include "common/net/http_limits.h"

#include <chrono>

// Every time and size limit of the remote configuration, the API probes, the IP checks, the update
// check and the subscription download, kept together so tests can shorten them.
struct NetworkTimings {
    HttpLimits remoteFetch{std::chrono::seconds(8), std::chrono::seconds(15)};
    HttpLimits dohQuery{std::chrono::seconds(8), std::chrono::seconds(15)};
    HttpLimits healthProbe{std::chrono::seconds(5), std::chrono::seconds(10)};
    // The whole remote-configuration load, so a stalled source cannot hold start-up.
    std::chrono::milliseconds remoteConfigDeadline{std::chrono::seconds(20)};

    HttpLimits ipTrace{std::chrono::seconds(5), std::chrono::seconds(10)};
    // How long an IP check waits for the first usable trace.
    std::chrono::milliseconds ipCheckWait{std::chrono::seconds(5)};

    HttpLimits updateCheck{std::chrono::seconds(10), std::chrono::seconds(20)};

    // A subscription download: a large subscription on a slow line may take long as long as
    // its data keeps coming, so it fails on a long silence, and in any case when the whole
    // download, the retry through the proxy included, has taken five minutes.
    HttpLimits subscription{std::chrono::seconds(15), std::chrono::minutes(5),
                            std::chrono::seconds(30), 64 << 20};

    bool operator==(const NetworkTimings &) const = default;
};
