/*
 * Finds a price by its key text, walking a fixed table that pairs each key with a pointer to the
 * member holding it.
 */
#include "ostrel_panel/models/plan_prices.h"

namespace {

struct PriceField {
    const char *key;
    std::optional<qint64> PlanPrices::*member;
};

// Keys must match those in TAVRIX_PLAN_PRICE_FIELDS, or a price that was read cannot be found.
constexpr PriceField kPriceFields[] = {
    {"month_price", &PlanPrices::monthPrice},
    {"quarter_price", &PlanPrices::quarterPrice},
    {"half_year_price", &PlanPrices::halfYearPrice},
    {"year_price", &PlanPrices::yearPrice},
    {"two_year_price", &PlanPrices::twoYearPrice},
    {"three_year_price", &PlanPrices::threeYearPrice},
    {"onetime_price", &PlanPrices::onetimePrice},
    {"reset_price", &PlanPrices::resetPrice},
};

} // namespace

std::optional<qint64> PlanPrices::priceForKey(const QString &priceKey) const
{
    for (const PriceField &field : kPriceFields) {
        if (priceKey == QLatin1String(field.key))
            return this->*field.member;
    }
    // Callers cannot tell an unknown key from a known one without a price.
    return std::nullopt;
}
