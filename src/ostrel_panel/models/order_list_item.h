#pragma once

#include "ostrel_panel/models/order_plan.h"
#include "ostrel_panel/utils/panel_record.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One order. Amounts in cents; the period is a price key, or "deposit" for a top-up.
struct OrderListItem {
    QString tradeNo;
    qint64 createdAt = 0;
    qint64 status = 0;
    QString period;
    qint64 totalAmount = 0;
    std::optional<qint64> handlingAmount;
    std::optional<qint64> discountAmount;
    std::optional<qint64> surplusAmount;
    std::optional<qint64> balanceAmount;
    std::optional<OrderPlan> plan;

    // The period's Chinese name, or the period key itself when it has none.
    QString periodText() const;

    bool operator==(const OrderListItem &) const = default;
    QString toString() const;
};

TAVRIX_PANEL_RECORD_JSON(OrderListItem, orderListItemFromJson);

// An order's status as the panel may send it: an integer, a decimal text (0 when it is
// not one) or a number cut to its integer part; anything else 0.
qint64 readOrderStatus(const nlohmann::ordered_json &json);
