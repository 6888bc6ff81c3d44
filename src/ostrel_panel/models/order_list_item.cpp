/*
 * Reads orders, names their periods and interprets a bare status. The field table drives
 * orderListItemFromJson, with the embedded plan read as a nested object. readOrderStatus stands
 * apart from that table and takes the JSON object itself, turning whatever it cannot use into 0.
 */
#include "ostrel_panel/models/order_list_item.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

QString OrderListItem::periodText() const
{
    // Wider than the billing cycles: "reset_price" has a name here but is not a BillingCycle, so a
    // new cycle has to be added in both tables.
    static const std::pair<const char *, const char *> names[] = {
        {"month_price", "月付"},     {"quarter_price", "季付"},     {"half_year_price", "半年付"},
        {"year_price", "年付"},      {"two_year_price", "两年付"},  {"three_year_price", "三年付"},
        {"onetime_price", "一次性"}, {"reset_price", "重置流量包"},
    };
    for (const auto &[key, text] : names) {
        if (period == QLatin1String(key))
            return QString::fromUtf8(text);
    }
    // A key such as "deposit" comes back unchanged, and an empty period stays empty.
    return period;
}

// Does not fail on a value of the wrong kind, unlike a strict read: 2.7 gives 2, "3" gives 3, and
// "abc", true or a list gives 0. A caller therefore cannot tell a real status 0 from an unusable
// one.
qint64 readOrderStatus(const Json &json)
{
    // Looks the key up in the enclosing object, so the whole reply object is passed in, not the
    // status value.
    const Json *value = PanelJson::member(json, "status");
    if (!value)
        return 0;
    if (value->is_number())
        return PanelJson::truncatedNumber(*value).value_or(0);
    if (value->is_string())
        return PanelJson::parseDecimalInteger(QString::fromStdString(value->get<std::string>()))
            .value_or(0);
    return 0;
}

// Status alone uses the LenientInt rule; times and amounts use Int. The optional amounts keep "not
// given" apart from 0.
constexpr record::Field kOrderListItemFields[] = {
    TAVRIX_FIELD(OrderListItem, tradeNo, "trade_no", Text),
    TAVRIX_FIELD(OrderListItem, createdAt, "created_at", Int),
    TAVRIX_FIELD(OrderListItem, status, "status", LenientInt),
    TAVRIX_FIELD(OrderListItem, period, "period", Text),
    TAVRIX_FIELD(OrderListItem, totalAmount, "total_amount", Int),
    TAVRIX_FIELD(OrderListItem, handlingAmount, "handling_amount", Int),
    TAVRIX_FIELD(OrderListItem, discountAmount, "discount_amount", Int),
    TAVRIX_FIELD(OrderListItem, surplusAmount, "surplus_amount", Int),
    TAVRIX_FIELD(OrderListItem, balanceAmount, "balance_amount", Int),
    TAVRIX_FIELD(OrderListItem, plan, "plan", Object),
};
constexpr record::Table kOrderListItemTable{"OrderListItem", kOrderListItemFields,
                                            panel_rules::tableNotObject, "order"};

TAVRIX_PANEL_RECORD(OrderListItem, kOrderListItemTable, orderListItemFromJson)
