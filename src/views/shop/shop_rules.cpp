/*
 * Holds the shop's rules as free functions without shared state: prices and their texts, which
 * offer a plan shows, tile and card sizes, and the reading of coupon and order replies. Amounts
 * are whole cents, and a price counts as on offer only when it is above 0. The price keys from
 * optionsFor tie the parts together: monthsForField looks them up, and newPendingOrder compares
 * them with an order's period.
 */
#include "views/shop/shop_rules.h"

#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace ShopRules {

QString yuanText(qint64 cents)
{
    const bool negative = cents < 0;
    // Through unsigned arithmetic so that the lowest qint64 has a magnitude too.
    const quint64 magnitude = negative ? 0 - quint64(cents) : quint64(cents);
    // The remainder is padded to two digits: 1205 gives ¥12.05 and -5 gives ¥-0.05.
    return QStringLiteral("¥%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

qint64 clampPayable(qint64 cents)
{
    return std::clamp<qint64>(cents, 0, kMaxPayable);
}

namespace {

bool above(const std::optional<qint64> &price, qint64 floor)
{
    return price && *price > floor;
}

} // namespace

bool hasRecurringPrice(const Plan &plan)
{
    return above(plan.monthPrice, 0) || above(plan.quarterPrice, 0) ||
           above(plan.halfYearPrice, 0) || above(plan.yearPrice, 0) ||
           above(plan.twoYearPrice, 0) || above(plan.threeYearPrice, 0);
}

bool hasOnetimePrice(const Plan &plan)
{
    return plan.onetimePrice && *plan.onetimePrice >= 1;
}

bool matches(const Plan &plan, PlansQuery query)
{
    switch (query) {
    case PlansQuery::period:
        return hasRecurringPrice(plan);
    case PlansQuery::traffic:
        // A plan with both kinds of price belongs to the period filter, so the two filters never
        // show the same plan.
        return hasOnetimePrice(plan) && !hasRecurringPrice(plan);
    case PlansQuery::all:
        break;
    }
    return true;
}

std::optional<PlanChoice> choiceForPlan(const Plan &plan, PlansQuery query)
{
    const auto firstRecurring = [&plan]() -> std::optional<PlanChoice> {
        for (const BillingCycleInfo &info : kBillingCycles) {
            // The search ends at the one-time entry, so only cycles listed before it in
            // kBillingCycles can be chosen here.
            if (info.cycle == BillingCycle::onetime)
                break;
            const std::optional<qint64> price = plan.priceForCycle(info.cycle);
            if (above(price, 0))
                return PlanChoice{info.cycle, *price};
        }
        return std::nullopt;
    };
    const auto onetime = [&plan]() -> std::optional<PlanChoice> {
        const std::optional<qint64> price = plan.priceForCycle(BillingCycle::onetime);
        if (above(price, 0))
            return PlanChoice{BillingCycle::onetime, *price};
        return std::nullopt;
    };
    switch (query) {
    case PlansQuery::period:
        return firstRecurring();
    case PlansQuery::traffic:
        return onetime();
    case PlansQuery::all:
        break;
    }
    // Under all, a recurring price wins over a one-time one, even when the one-time price is
    // lower.
    if (auto recurring = firstRecurring())
        return recurring;
    return onetime();
}

double cardWidth(double available)
{
    // From 600 up two cards share the width with a gap of 12, so 600 gives 294 each; 599 gives one
    // card of 599.
    return available >= 600 ? (available - 12) / 2 : available;
}

std::vector<PeriodOption> optionsFor(const Plan &plan)
{
    struct Row {
        const char *key;
        const char *label;
    };
    // The order of the rows is the order of the tiles, and the first row with a positive price is
    // the one the purchase page selects at the start.
    static constexpr std::array<Row, 8> kRows{{
        {"month_price", "每月"},
        {"quarter_price", "每季"},
        {"half_year_price", "半年"},
        {"year_price", "每年"},
        {"two_year_price", "两年"},
        {"three_year_price", "三年"},
        {"onetime_price", "一次性"},
        {"reset_price", "重置流量"},
    }};
    std::vector<PeriodOption> options;
    for (const Row &row : kRows) {
        const QString key = QString::fromLatin1(row.key);
        const std::optional<qint64> price = plan.priceForKey(key);
        if (above(price, 0))
            options.push_back({key, QString::fromUtf8(row.label), *price});
    }
    return options;
}

int monthsForField(const QString &priceKey)
{
    static const std::array<std::pair<const char *, int>, 6> kMonths{{
        {"month_price", 1},
        {"quarter_price", 3},
        {"half_year_price", 6},
        {"year_price", 12},
        {"two_year_price", 24},
        {"three_year_price", 36},
    }};
    for (const auto &[key, months] : kMonths) {
        if (priceKey == QLatin1String(key))
            return months;
    }
    // One-time and reset prices have no length in months; the 0 makes perMonthText give nothing
    // and keeps it from dividing by zero.
    return 0;
}

std::optional<QString> perMonthText(const PeriodOption &option)
{
    const int months = monthsForField(option.priceKey);
    if (months <= 0)
        return std::nullopt;
    // A half-year price of 5900 cents is 59.00 over 6 months and shows as ¥9.83/月.
    const double perMonth = double(option.price) / 100.0 / months;
    return QStringLiteral("¥") + QString::number(perMonth, 'f', 2) + QStringLiteral("/月");
}

int tileColumns(double available, int optionCount)
{
    if (optionCount <= 0)
        return 1;
    // Each tile takes at least 132 plus a gap of 10, and the last one needs no gap, hence the
    // added 10. A width of 350 gives 360 / 142, so 2 columns.
    const int columns = int(std::floor((available + 10) / 142));
    // A narrow page still gets one column, and there are never more columns than options. The
    // early return above keeps the upper bound from falling below 1, which std::clamp requires.
    return std::clamp(columns, 1, optionCount);
}

double tileWidth(double available, int columns)
{
    const int count = std::max(columns, 1);
    // Takes the gaps between the columns off first: 350 in 2 columns leaves 340, so 170 each.
    return (available - (count - 1) * 10) / count;
}

namespace {

// A number under `key` of a coupon, nothing when absent or null; another kind fails.
std::optional<double> couponNumber(const nlohmann::ordered_json &coupon, const char *key)
{
    const auto found = coupon.find(key);
    if (found == coupon.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number())
        throw PanelFormatError(QStringLiteral("Coupon %1 is not a number").arg(key));
    return found->get<double>();
}

} // namespace

qint64 couponDiscount(const nlohmann::ordered_json &reply, qint64 price)
{
    // Comes first so that a reply this check rejects throws before its data is read.
    checkPanelMutationReply(reply);
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object())
        throw ApiBusinessException(QStringLiteral("服务器响应格式异常"));
    const std::optional<double> type = couponNumber(*data, "type");
    const std::optional<double> value = couponNumber(*data, "value");
    qint64 discount = 0;
    // With either number absent the discount stays 0, which is a result and not a failure. Past
    // this test the key "type" is known to exist, so at() cannot throw.
    if (type && value) {
        // A type beyond the integers' range is no known type.
        const std::optional<qint64> kind = PanelJson::truncatedNumber(data->at("type"));
        // Kind 1 is an amount in yuan, so 5.5 becomes 550 cents. Kind 2 is a percentage of the
        // price, so 15 on 2000 cents takes off 300. Another kind leaves 0.
        if (kind == 1)
            discount = saturatingRound(*value * 100);
        else if (kind == 2)
            discount = saturatingRound(double(price) * (*value / 100));
    }
    // A coupon takes off at most the price itself. The upper bound is raised to 0 for a negative
    // price because std::clamp needs its bounds in order.
    return std::clamp<qint64>(discount, 0, std::max<qint64>(price, 0));
}

std::optional<QString> tradeNoFromReply(const nlohmann::ordered_json &reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto data = reply.find("data");
    if (data == reply.end())
        return std::nullopt;
    // The trade number may be the data itself or sit under "trade_no" in an object. An empty
    // string counts as none, and runSubmit then reports that the order was not created.
    if (data->is_string() && !data->get<std::string>().empty())
        return QString::fromStdString(data->get<std::string>());
    if (data->is_object()) {
        const auto tradeNo = data->find("trade_no");
        if (tradeNo != data->end() && tradeNo->is_string() && !tradeNo->get<std::string>().empty())
            return QString::fromStdString(tradeNo->get<std::string>());
    }
    return std::nullopt;
}

std::optional<QString> newPendingOrder(const std::vector<OrderListItem> &orders,
                                       const QStringList &known, const QString &planName,
                                       const QString &priceKey)
{
    std::optional<QString> found;
    for (const OrderListItem &order : orders) {
        if (order.status != 0 || order.period != priceKey || known.contains(order.tradeNo) ||
            order.tradeNo.isEmpty())
            continue;
        // An order listed without its plan is not ruled out, since there is no name to compare.
        if (order.plan && order.plan->name != planName)
            continue;
        if (found)
            return std::nullopt; // more than one candidate: none is surely ours
        found = order.tradeNo;
    }
    return found;
}

} // namespace ShopRules
