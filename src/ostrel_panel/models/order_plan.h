/*
 * Declares the plan as an order carries it, adding a name and two optional limits to the shared
 * prices.
 */
#pragma once

#include "ostrel_panel/models/plan_prices.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The plan embedded in an order. Prices in cents.
struct OrderPlan : PlanPrices {
    QString name;
    // Empty is distinct from 0, both here and in the speed limit.
    std::optional<qint64> transferEnable;
    std::optional<qint64> speedLimit;

    QString transferEnableDisplay() const;

    // The defaulted comparison includes the PlanPrices base, so plans that differ only in a price
    // are unequal.
    bool operator==(const OrderPlan &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(OrderPlan, orderPlanFromJson);
