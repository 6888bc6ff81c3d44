#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class RecordPrinter;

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

// Reads the eight price keys in their order (integers, nothing when absent).
void readPlanPrices(const nlohmann::ordered_json &json, PlanPrices &prices);
void printPlanPrices(RecordPrinter &printer, const PlanPrices &prices);
