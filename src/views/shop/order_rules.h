#pragma once

#include "ostrel_panel/models/order_detail.h"
#include "ostrel_panel/models/payment_method.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// The arithmetic and texts of the orders pages. Money is in cents throughout.
namespace OrderRules {

// "待支付", "开通中", "已取消", "已完成", "已折抵", else "未知".
QString statusText(qint64 status);
bool isPending(const OrderListItem &order);

// Local "yyyy-MM-dd" (the list) and "yyyy-MM-dd HH:mm" (the detail, the year not filled).
QString listDate(qint64 unixSeconds);
QString detailTime(qint64 unixSeconds);

// The price of the ordered period from the order's plan; the order's total when the plan
// or its price for the period is missing.
qint64 priceByPeriod(const OrderListItem &order);
// The selected method's fee on the price less surplus, balance and discount (held between
// 0 and 2^30): percent of it plus the fixed fee, rounded half away from zero.
qint64 feeAmount(const OrderListItem &order, const std::vector<PaymentMethod> &methods,
                 std::optional<qint64> selectedMethod);
// What is left to pay: for a pending order price + fee − discount − surplus − balance held
// between 0 and 2^30; for any other the total as the panel reports it.
qint64 finalPayable(const OrderListItem &order, qint64 fee);

// The link of a checkout reply: "data" as a text starting with "http", or the first of
// "url", "qr_code", "data" present in a "data" object when that is such a text.
std::optional<QString> extractPayUrl(const nlohmann::ordered_json &reply);
// The link as a URL to hand to the system browser: only a well-formed http or https
// address with a host; anything else gives an empty URL.
QUrl paymentLink(const QString &link);
// The panel reports the order paid at checkout ("type" is a number whose integer is −1).
bool paidAtCheckout(const nlohmann::ordered_json &reply);

} // namespace OrderRules
