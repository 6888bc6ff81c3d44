#pragma once

#include <QString>

#include <optional>

// The prices a plan is sold at, in cents, each under its price key: the seven periods
// and the traffic reset. Plans and the plans embedded in orders share them.
struct PlanPrices {
    std::optional<qint64> monthPrice;
    std::optional<qint64> quarterPrice;
    std::optional<qint64> halfYearPrice;
    std::optional<qint64> yearPrice;
    std::optional<qint64> twoYearPrice;
    std::optional<qint64> threeYearPrice;
    std::optional<qint64> onetimePrice;
    std::optional<qint64> resetPrice;

    // The price under a price key ("month_price" ... "reset_price"); nothing for other keys.
    std::optional<qint64> priceForKey(const QString &priceKey) const;

    bool operator==(const PlanPrices &) const = default;
};

// The eight price keys in their order (integers, nothing when absent), for the field table
// of a record that holds the prices (needs ostrel_panel/utils/panel_rules.h).
#define TAVRIX_PLAN_PRICE_FIELDS(R)                                                                \
    TAVRIX_FIELD(R, monthPrice, "month_price", panel_rules::Int),                                  \
        TAVRIX_FIELD(R, quarterPrice, "quarter_price", panel_rules::Int),                          \
        TAVRIX_FIELD(R, halfYearPrice, "half_year_price", panel_rules::Int),                       \
        TAVRIX_FIELD(R, yearPrice, "year_price", panel_rules::Int),                                \
        TAVRIX_FIELD(R, twoYearPrice, "two_year_price", panel_rules::Int),                         \
        TAVRIX_FIELD(R, threeYearPrice, "three_year_price", panel_rules::Int),                     \
        TAVRIX_FIELD(R, onetimePrice, "onetime_price", panel_rules::Int),                          \
        TAVRIX_FIELD(R, resetPrice, "reset_price", panel_rules::Int)
