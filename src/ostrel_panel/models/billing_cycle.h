/*
 * Ties each billing cycle to its price key and display label in one compile-time table, which the
 * functions declared below search or index.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The recurring and one-time periods a plan is sold for, each named by its price key.
enum class BillingCycle { month, quarter, halfYear, year, twoYear, threeYear, onetime };

// The views own no text; the table fills them from string literals, which live for the whole run.
struct BillingCycleInfo {
    BillingCycle cycle;
    std::string_view priceKey;
    std::string_view label; // UTF-8
};

// Rows must stand in the order of the enumerators, because lookups by cycle use the value as an
// index. A new cycle needs its row at the same position and a larger array size.
inline constexpr std::array<BillingCycleInfo, 7> kBillingCycles{{
    {BillingCycle::month, "month_price", "月付"},
    {BillingCycle::quarter, "quarter_price", "季付"},
    {BillingCycle::halfYear, "half_year_price", "半年付"},
    {BillingCycle::year, "year_price", "年付"},
    {BillingCycle::twoYear, "two_year_price", "两年付"},
    {BillingCycle::threeYear, "three_year_price", "三年付"},
    {BillingCycle::onetime, "onetime_price", "一次性"},
}};

QString billingCyclePriceKey(BillingCycle cycle);
QString billingCycleLabel(BillingCycle cycle);
// Gives nullopt for a key outside the table, such as "reset_price" or "deposit"; the match is
// exact, case included.
std::optional<BillingCycle> billingCycleFromPriceKey(const QString &priceKey);
