#pragma once

#include <chrono>

// Time limits of one HTTP request: `head` bounds the wait for the status line and headers,
// `total` the whole exchange including the body.
struct HttpLimits {
    std::chrono::milliseconds head{10'000};
    std::chrono::milliseconds total{20'000};

    bool operator==(const HttpLimits &) const = default;
};
