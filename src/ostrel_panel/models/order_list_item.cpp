#include "ostrel_panel/models/order_list_item.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString OrderListItem::periodText() const
{
    static const std::pair<const char *, const char *> names[] = {
        {"month_price", "月付"},     {"quarter_price", "季付"},     {"half_year_price", "半年付"},
        {"year_price", "年付"},      {"two_year_price", "两年付"},  {"three_year_price", "三年付"},
        {"onetime_price", "一次性"}, {"reset_price", "重置流量包"},
    };
    for (const auto &[key, text] : names) {
        if (period == QLatin1String(key))
            return QString::fromUtf8(text);
    }
    return period;
}

QString OrderListItem::toString() const
{
    return RecordPrinter("OrderListItem")
        .field("tradeNo", tradeNo)
        .field("createdAt", createdAt)
        .field("status", status)
        .field("period", period)
        .field("totalAmount", totalAmount)
        .field("handlingAmount", handlingAmount)
        .field("discountAmount", discountAmount)
        .field("surplusAmount", surplusAmount)
        .field("balanceAmount", balanceAmount)
        .field("plan", plan)
        .toString();
}

qint64 readOrderStatus(const Json &json)
{
    const Json *value = member(json, "status");
    if (!value)
        return 0;
    if (value->is_number())
        return truncatedNumber(*value).value_or(0);
    if (value->is_string())
        return parseDecimalInteger(QString::fromStdString(value->get<std::string>())).value_or(0);
    return 0;
}

OrderListItem orderListItemFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("order"));
    OrderListItem order;
    order.tradeNo = readText(json, "trade_no", QString());
    order.createdAt = readInt(json, "created_at", 0);
    order.status = readOrderStatus(json);
    order.period = readText(json, "period", QString());
    order.totalAmount = readInt(json, "total_amount", 0);
    order.handlingAmount = readInt(json, "handling_amount");
    order.discountAmount = readInt(json, "discount_amount");
    order.surplusAmount = readInt(json, "surplus_amount");
    order.balanceAmount = readInt(json, "balance_amount");
    order.plan = readObject(json, "plan", orderPlanFromJson);
    return order;
}
