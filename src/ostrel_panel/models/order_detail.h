#pragma once

#include "ostrel_panel/models/order_list_item.h"

// One order as the detail page loads it; read like a list item, with "refund_amount"
// checked too.
struct OrderDetail : OrderListItem {
    bool operator==(const OrderDetail &) const = default;
    QString toString() const;
};

OrderDetail orderDetailFromJson(const nlohmann::ordered_json &json);
