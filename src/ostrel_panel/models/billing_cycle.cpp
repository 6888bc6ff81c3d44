/*
 * Translates between billing cycles, their price keys and their labels. Every lookup goes through
 * kBillingCycles: by position from a cycle, by search from a key.
 */
#include "ostrel_panel/models/billing_cycle.h"

namespace {
const BillingCycleInfo &info(BillingCycle cycle)
{
    // The enumerator's value is the index, so halfYear (2) reads the third row; a value outside
    // the enumerators would read past the table.
    return kBillingCycles[static_cast<size_t>(cycle)];
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QString billingCyclePriceKey(BillingCycle cycle)
{
    return fromView(info(cycle).priceKey);
}

QString billingCycleLabel(BillingCycle cycle)
{
    return fromView(info(cycle).label);
}

std::optional<BillingCycle> billingCycleFromPriceKey(const QString &priceKey)
{
    for (const auto &entry : kBillingCycles) {
        if (fromView(entry.priceKey) == priceKey)
            return entry.cycle;
    }
    return std::nullopt;
}
