#pragma once

#include "ostrel_panel/models/billing_cycle.h"
#include "ostrel_panel/models/plan_feature.h"
#include "ostrel_panel/models/plan_prices.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>
#include <vector>

// One plan of the catalogue. Prices in cents; the quota as formatPlanTransferDisplay
// reads it.
struct Plan : PlanPrices {
    qint64 id = 0;
    std::optional<qint64> transferEnable;
    QString name;
    std::optional<qint64> speedLimit;
    qint64 show = 1;
    qint64 sort = 0;
    std::optional<QString> content;
    std::optional<qint64> resetTrafficMethod;

    // The seven period prices in period order, keyed by price key (the reset price is
    // not among them).
    std::vector<std::pair<QString, std::optional<qint64>>> prices() const;
    std::optional<qint64> priceForCycle(BillingCycle cycle) const;
    // The content read as a JSON list of features; empty when it is not one.
    std::vector<PlanFeature> features() const;
    QString transferDisplay() const;

    bool operator==(const Plan &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(Plan, planFromJson);
