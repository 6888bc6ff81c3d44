/*
 * Turns byte counts, plan quotas and Unix times into display text, and rounds doubles into the
 * 64-bit range. The functions share only the binary unit sizes and keep no state.
 */
#include "ostrel_panel/utils/panel_format.h"

#include <cmath>
#include <limits>

namespace {
constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;
} // namespace

QString formatByteCount(qint64 bytes)
{
    // Negative counts end here whatever their size: -2048 gives "-2048B".
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral("B");
    const double value = static_cast<double>(bytes);
    // The unit is chosen before rounding: 1536 gives "1.5KB", and 1048575, one byte short of a
    // megabyte, gives "1024.0KB".
    if (bytes < kMiB)
        return QString::number(value / kKiB, 'f', 1) + QStringLiteral("KB");
    if (bytes >= kGiB)
        return QString::number(value / kGiB, 'f', 2) + QStringLiteral("GB");
    return QString::number(value / kMiB, 'f', 1) + QStringLiteral("MB");
}

QString formatTrafficBytes(qint64 bytes)
{
    return formatByteCount(std::max<qint64>(bytes, 0));
}

QString formatPlanTransferDisplay(std::optional<qint64> transferEnable)
{
    if (!transferEnable || *transferEnable <= 0)
        return QStringLiteral("--");
    const qint64 value = *transferEnable;
    // 100 gives "100GB" as it stands, while 1610612736 is taken as bytes and gives "1.5GB" below.
    if (value < kGiB)
        return QString::number(value) + QStringLiteral("GB");
    const double gigabytes = static_cast<double>(value) / kGiB;
    // Whole quotas lose the decimal: 2147483648 gives "2GB", not "2.0GB".
    if (gigabytes == std::floor(gigabytes))
        return QString::number(static_cast<qint64>(gigabytes)) + QStringLiteral("GB");
    return QString::number(gigabytes, 'f', 1) + QStringLiteral("GB");
}

QDateTime panelLocalDateTime(qint64 unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds).toLocalTime();
}

QString formatPanelDateTime(qint64 unixSeconds)
{
    return panelLocalDateTime(unixSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

qint64 saturatingRound(double value)
{
    // 2^63 is exact as a double; anything at or past it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    // Strictly below, since -2^63 itself fits. These checks come before llround, whose result is
    // unspecified for a value out of range.
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return std::llround(value);
}
