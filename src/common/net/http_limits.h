#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

// Time limits of one HTTP request. `head` bounds the wait for the status line and headers.
// After them, `total` (when set) bounds the whole exchange, and `idle` (when set) the wait
// for more of the body: it restarts whenever bytes arrive, so a large body on a slow line
// completes as long as it keeps coming, and a body that stops coming fails. `maxBody` bounds
// the bytes of the body (checked on Content-Length up front and counted while reading).
struct HttpLimits {
    static constexpr qint64 kSmallBody = qint64{256} * 1024;

    std::chrono::milliseconds head{10'000};
    std::optional<std::chrono::milliseconds> total{std::chrono::milliseconds{20'000}};
    std::optional<std::chrono::milliseconds> idle;
    qint64 maxBody = kSmallBody;

    bool operator==(const HttpLimits &) const = default;
};
