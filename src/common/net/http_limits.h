#pragma once

#include <QtGlobal>

#include <chrono>

// Limits of one HTTP request: `head` bounds the wait for the status line and headers,
// `total` the whole exchange including the body, `maxBody` the bytes of the body (checked
// on Content-Length up front and counted while reading).
struct HttpLimits {
    static constexpr qint64 kSmallBody = 256 * 1024;

    std::chrono::milliseconds head{10'000};
    std::chrono::milliseconds total{20'000};
    qint64 maxBody = kSmallBody;

    bool operator==(const HttpLimits &) const = default;
};
