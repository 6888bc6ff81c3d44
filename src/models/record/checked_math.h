#pragma once

#include <QtGlobal>

#include <limits>

namespace record {

// a + b held at the ends of qint64 instead of overflowing: figures from a server or the core
// are whatever they sent.
inline qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return a < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

} // namespace record
