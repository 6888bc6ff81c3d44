#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// The plan embedded in an order. Prices in cents.
struct OrderPlan {
    QString name;
    std::optional<qint64> transferEnable;
    std::optional<qint64> speedLimit;
    std::optional<qint64> monthPrice;
    std::optional<qint64> quarterPrice;
    std::optional<qint64> halfYearPrice;
    std::optional<qint64> yearPrice;
    std::optional<qint64> twoYearPrice;
    std::optional<qint64> threeYearPrice;
    std::optional<qint64> onetimePrice;
    std::optional<qint64> resetPrice;

    QString transferEnableDisplay() const;

    bool operator==(const OrderPlan &) const = default;
    QString toString() const;
};

OrderPlan orderPlanFromJson(const nlohmann::ordered_json &json);
