#pragma once

#include "ostrel_panel/models/billing_cycle.h"
#include "ostrel_panel/models/order_list_item.h"
#include "ostrel_panel/models/plan.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

// The arithmetic and texts of the shop and the purchase page. Money is in cents throughout.
namespace ShopRules {

// Amounts to pay are held in this range.
inline constexpr qint64 kMaxPayable = 1073741824;

// "¥" and the amount in yuan with two decimals (1990 gives ¥19.90).
QString yuanText(qint64 cents);
qint64 clampPayable(qint64 cents);

// The shop's filter, in the order of its segments.
enum class PlansQuery { all, period, traffic };

// A recurring price present and above 0.
bool hasRecurringPrice(const Plan &plan);
// A one-time price present and at least 1.
bool hasOnetimePrice(const Plan &plan);
bool matches(const Plan &plan, PlansQuery query);

// The offer a shop card shows: a billing cycle and its price (above 0).
struct PlanChoice {
    BillingCycle cycle;
    qint64 price;
    bool operator==(const PlanChoice &) const = default;
};
// The first recurring cycle with a price for `all` and `period`, the one-time price for
// `all` (without a recurring one) and `traffic`; nothing gives the plan no card.
std::optional<PlanChoice> choiceForPlan(const Plan &plan, PlansQuery query);
// A card's width: the whole width, or half a row (less the gap) from 600 up.
double cardWidth(double available);

// One period the purchase page offers.
struct PeriodOption {
    QString priceKey;
    QString label;
    qint64 price;
    bool operator==(const PeriodOption &) const = default;
};
// Every period with a price above 0, the reset included, in the page's order.
std::vector<PeriodOption> optionsFor(const Plan &plan);
// 1, 3, 6, 12, 24, 36 for the recurring keys; 0 for the others.
int monthsForField(const QString &priceKey);
// "¥4.99/月" for a yearly 5990; nothing for periods without months.
std::optional<QString> perMonthText(const PeriodOption &option);
// Tiles of at least 142 (with their gap of 10) per row, 1 to the number of options.
int tileColumns(double available, int optionCount);
double tileWidth(double available, int columns);

// The discount of a coupon check's reply for a price. Only a reply whose envelope reports
// success and whose "data" is the coupon counts; anything else raises the failure to show.
// Type 1 takes "value" as yuan, type 2 as a percentage; another type gives 0. The result is
// held between 0 and the price.
qint64 couponDiscount(const nlohmann::ordered_json &reply, qint64 price);

// The trade number of an order creation's reply: "data" as a non-empty text, or the text
// under "trade_no" of "data"; else nothing.
std::optional<QString> tradeNoFromReply(const nlohmann::ordered_json &reply);

// After a creation whose answer was lost: the pending order of this plan and period that
// was not among `known` before; nothing when there is none or more than one.
std::optional<QString> newPendingOrder(const std::vector<OrderListItem> &orders,
                                       const QStringList &known, const QString &planName,
                                       const QString &priceKey);

} // namespace ShopRules
