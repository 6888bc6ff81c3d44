#pragma once

#include "enum/enums.h"

#include <QString>

#include <cstdint>

// A byte count scaled to the largest unit it exceeds.
struct TrafficValueShow {
    double value = 0;
    TrafficUnit unit = TrafficUnit::B;

    bool operator==(const TrafficValueShow &) const = default;
};

// A byte count and the texts that show it.
class TrafficValue {
public:
    explicit TrafficValue(std::int64_t value = 0)
        : m_value(value)
    {
    }

    std::int64_t value() const { return m_value; }

    TrafficValueShow trafficValueShow() const;
    // The scaled value with exactly two decimals, ties rounded up ("1.13" for 1.125).
    QString showValue() const;
    QString showUnit() const;
    // "1.50 KB"
    QString show() const;
    // The compact form "1.50KB".
    QString toString() const { return showValue() + showUnit(); }

    bool operator==(const TrafficValue &) const = default;

private:
    std::int64_t m_value = 0;
};
