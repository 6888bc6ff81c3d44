// Display helpers of the panel records: byte counts, plan quotas, traffic, times.
#include "gtest_qt_print.h"
#include "ostrel_panel/models/subscribe_data.h"
#include "ostrel_panel/models/ticket.h"
#include "ostrel_panel/models/traffic_log.h"
#include "ostrel_panel/utils/panel_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// 1024 to the third power, the point where both byte formatters switch to GB and where a plan
// quota starts to count as bytes.
constexpr qint64 kGiB = 1073741824;

// One byte count with the expected text from each formatter. They agree except on negative input,
// which is why the two columns are separate.
struct BytesCase {
    qint64 bytes;
    const char *subscribe; // SubscribeData::formatBytes
    const char *traffic;   // formatTrafficBytes
};

class ByteFormat : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ByteFormat, WritesUnitsAndDecimals)
{
    const BytesCase &c = GetParam();
    EXPECT_EQ(SubscribeData::formatBytes(c.bytes), QString::fromUtf8(c.subscribe));
    EXPECT_EQ(formatTrafficBytes(c.bytes), QString::fromUtf8(c.traffic));
}

// The unit is chosen before rounding: kGiB - 1 is still below the GB step, and 1023.999999 MB
// rounds to "1024.0MB". KB and MB have one decimal, GB has two. For -10 the subscribe text keeps
// the sign while the traffic text shows zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteFormat,
    ::testing::Values(BytesCase{0, "0B", "0B"}, BytesCase{1023, "1023B", "1023B"},
                      BytesCase{1024, "1.0KB", "1.0KB"}, BytesCase{1048576, "1.0MB", "1.0MB"},
                      BytesCase{kGiB - 1, "1024.0MB", "1024.0MB"},
                      BytesCase{kGiB, "1.00GB", "1.00GB"},
                      BytesCase{kGiB * 3 / 2, "1.50GB", "1.50GB"}, BytesCase{-10, "-10B", "0B"}));

struct TransferCase {
    std::optional<qint64> value;
    const char *text;
};

class PlanTransfer : public ::testing::TestWithParam<TransferCase> {};

TEST_P(PlanTransfer, GigabytesOrBytes)
{
    EXPECT_EQ(formatPlanTransferDisplay(GetParam().value), QString::fromUtf8(GetParam().text));
}

// A value below kGiB is read as a number of gigabytes, so 100 gives "100GB" and even kGiB - 1 is
// printed unchanged with the unit. From kGiB upwards it is read as bytes and divided, so 1.5 times
// kGiB gives "1.5GB" with no trailing zeros. Absent, zero and negative quotas show dashes.
INSTANTIATE_TEST_SUITE_P(Table, PlanTransfer,
                         ::testing::Values(TransferCase{std::nullopt, "--"}, TransferCase{0, "--"},
                                           TransferCase{-5, "--"}, TransferCase{100, "100GB"},
                                           TransferCase{kGiB - 1, "1073741823GB"},
                                           TransferCase{kGiB, "1GB"},
                                           TransferCase{kGiB * 3 / 2, "1.5GB"}));

TEST(SubscribeDataDisplay, UsageAndTotals)
{
    SubscribeData data;
    data.u = kGiB;
    data.d = 2 * kGiB;
    // No quota has been set yet: the total is a dash and the usage is 0, although traffic is
    // already recorded.
    EXPECT_EQ(data.totalDisplay(), QStringLiteral("--"));
    EXPECT_EQ(data.usagePercent(), 0.0);
    data.transferEnable = 2 * kGiB;
    // The result is a fraction, not a figure out of 100, and it is not capped: (1 + 2) / 2 GiB
    // gives 1.5.
    EXPECT_DOUBLE_EQ(data.usagePercent(), 1.5);
    EXPECT_EQ(data.usedDisplay(), QStringLiteral("3.00GB"));
    EXPECT_EQ(data.totalDisplay(), QStringLiteral("2.00GB"));
    // A zero quota must give 0 and not a division by zero.
    data.transferEnable = 0;
    EXPECT_EQ(data.usagePercent(), 0.0);

    // The moment is passed in, so the result does not depend on the clock. Without an expiry time
    // a subscription does not expire; the other checks lie one second to either side of now.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
    EXPECT_FALSE(data.isExpired(now));
    data.expiredAt = 1699999999;
    EXPECT_TRUE(data.isExpired(now));
    data.expiredAt = 1700000001;
    EXPECT_FALSE(data.isExpired(now));
}

struct RateCase {
    std::optional<QString> serverRate;
    double multiplier;
    const char *display;
};

class TrafficRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(TrafficRate, MultiplierAndDisplay)
{
    TrafficLog log;
    log.serverRate = GetParam().serverRate;
    EXPECT_DOUBLE_EQ(log.rateMultiplier(), GetParam().multiplier);
    EXPECT_EQ(log.rateDisplay(), QString::fromUtf8(GetParam().display));
}

// Absent, empty, blank, non-numeric and infinite rates all fall back to 1, so a bad rate neither
// hides traffic nor spreads infinity into the totals. Spaces around a number are ignored.
INSTANTIATE_TEST_SUITE_P(Table, TrafficRate,
                         ::testing::Values(RateCase{std::nullopt, 1.0, "1.00 ×"},
                                           RateCase{QString(), 1.0, "1.00 ×"},
                                           RateCase{QStringLiteral("   "), 1.0, "1.00 ×"},
                                           RateCase{QStringLiteral("fast"), 1.0, "1.00 ×"},
                                           RateCase{QStringLiteral("inf"), 1.0, "1.00 ×"},
                                           RateCase{QStringLiteral(" 1.5 "), 1.5, "1.50 ×"},
                                           RateCase{QStringLiteral("0.8"), 0.8, "0.80 ×"}));

TEST(TrafficLogDisplay, ChargedTotalRoundsHalfAwayFromZero)
{
    // (1 + 2) * 0.5 is 1.5 and must come out as 2, so plain truncation would fail here.
    TrafficLog log;
    log.u = 1;
    log.d = 2;
    log.serverRate = QStringLiteral("0.5");
    EXPECT_EQ(log.chargedTotalBytes(), 2);
    log.u = 1024;
    log.d = 1024;
    log.serverRate = QStringLiteral("2");
    // The rate applies to the charged total only: 2048 * 2 is 4096 bytes, or 4.0KB, while the
    // upload stays at its raw 1.0KB.
    EXPECT_EQ(log.chargedTotalDisplay(), QStringLiteral("4.0KB"));
    EXPECT_EQ(log.uploadDisplay(), QStringLiteral("1.0KB"));
}

TEST(TicketDisplay, TimesFallBackAndDash)
{
    Ticket ticket;
    EXPECT_EQ(ticket.updatedAtDisplay(), QStringLiteral("—"));
    ticket.createdAt = 1714555800; // 2024-05-01 09:30 UTC
    // Without an update time the creation time is shown; the dash appears only when both are
    // absent.
    EXPECT_EQ(ticket.updatedAtDisplay(), QStringLiteral("2024-05-01 09:30"));
    ticket.updatedAt = 1714555800 + 86400 + 60;
    EXPECT_EQ(ticket.updatedAtDisplay(), QStringLiteral("2024-05-02 09:31"));
    TicketMessage message;
    // A message without a time gives an empty string, unlike the dash of a ticket.
    EXPECT_EQ(message.createdAtDisplay(), QString());
}

} // namespace

// Tests register during static initialisation, so those defined below main run as well.
int main(int argc, char **argv)
{
    // Times are shown in local time; the table above is written for UTC.
    setenv("TZ", "UTC", 1);
    // Makes the C library pick up the new TZ value before any test formats a time.
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The panel may send any 64-bit figures: sums and charged totals hold at the ends of the range.
TEST(PanelTrafficSums, HugeFiguresSaturate)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Case {
        qint64 u;
        qint64 d;
        qint64 sum;
        qint64 charged; // at rate 2
    };
    // The pair kMax and 1 overflows by the smallest possible step, and kMin with -1 does the same
    // at the lower end. Mixed signs cannot overflow: 5 - 2 is 3, charged as 6 at rate 2.
    for (const Case &c : {Case{kMax, kMax, kMax, kMax}, Case{kMax, 1, kMax, kMax},
                          Case{kMin, -1, kMin, kMin}, Case{5, -2, 3, 6}, Case{1, 2, 3, 6}}) {
        SCOPED_TRACE(c.u);
        EXPECT_EQ(saturatingSum(c.u, c.d), c.sum);
        TrafficLog log;
        log.u = c.u;
        log.d = c.d;
        log.serverRate = QStringLiteral("2");
        EXPECT_EQ(log.chargedTotalBytes(), c.charged);
        SubscribeData data;
        data.u = c.u;
        data.d = c.d;
        // The display must match the clamped sum, so a wrapped negative total would show up here.
        EXPECT_EQ(data.usedDisplay(), SubscribeData::formatBytes(c.sum));
        data.transferEnable = kMax;
        EXPECT_TRUE(std::isfinite(data.usagePercent()));
    }
}
