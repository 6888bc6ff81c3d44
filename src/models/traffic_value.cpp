#include "models/traffic_value.h"

#include <array>

namespace {
// Unit exponents: 2^0, 2^10, ... 2^40.
constexpr std::array<int, 5> unitShifts{0, 10, 20, 30, 40};

TrafficUnit unitOf(std::int64_t n)
{
    for (int unit = 4; unit > 0; --unit) {
        if (n > (std::int64_t{1} << unitShifts[unit]))
            return static_cast<TrafficUnit>(unit);
    }
    return TrafficUnit::B;
}
} // namespace

TrafficValueShow TrafficValue::trafficValueShow() const
{
    const TrafficUnit unit = unitOf(m_value);
    const double divisor = static_cast<double>(std::int64_t{1} << unitShifts[enumIndex(unit)]);
    return {static_cast<double>(m_value) / divisor, unit};
}

QString TrafficValue::showValue() const
{
    // The scaled value is double(n) / 2^k, which is exact in binary; round it to hundredths
    // in integer arithmetic so that exact ties go up rather than to the even neighbour.
    const TrafficUnit unit = unitOf(m_value);
    const auto whole = static_cast<__int128>(static_cast<double>(m_value));
    const __int128 divisor = __int128{1} << unitShifts[enumIndex(unit)];
    const bool negative = whole < 0;
    const __int128 scaled = (negative ? -whole : whole) * 100;
    __int128 cents = scaled / divisor;
    const __int128 rest = scaled % divisor;
    if (rest * 2 >= divisor)
        ++cents;
    // The magnitude of the most negative count (2^63) is past what a signed integer holds;
    // the sign is written apart from it.
    const auto integral = static_cast<quint64>(cents / 100);
    const auto fraction = static_cast<int>(cents % 100);
    return (negative && cents != 0 ? QStringLiteral("-") : QString()) + QString::number(integral) +
           QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

QString TrafficValue::showUnit() const
{
    return QString::fromLatin1(enumName(unitOf(m_value)));
}

QString TrafficValue::show() const
{
    return showValue() + QLatin1Char(' ') + showUnit();
}
