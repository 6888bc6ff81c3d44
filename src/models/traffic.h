#pragma once

#include "models/record/json_value.h"
#include "models/traffic_value.h"

#include <QString>

#include <cstdint>

// One traffic sample, or the totals: bytes up and down, stamped with the creation time in
// milliseconds. Two samples with equal counts made in different milliseconds differ.
class Traffic {
public:
    explicit Traffic(std::int64_t up = 0, std::int64_t down = 0);

    // Reads "up" and "down" (integers; absent or null: 0). JsonTypeError on anything else.
    static Traffic fromMap(const Json &map);

    std::int64_t stamp() const { return m_stamp; }
    const TrafficValue &up() const { return m_up; }
    const TrafficValue &down() const { return m_down; }

    // "↑ 1.50KB/s   ↓ 3.00MB/s"
    QString toSpeedText() const;
    // "1.50KB↑ 3.00MB↓"
    QString toString() const;

    bool operator==(const Traffic &) const = default;

private:
    std::int64_t m_stamp = 0;
    TrafficValue m_up;
    TrafficValue m_down;
};
