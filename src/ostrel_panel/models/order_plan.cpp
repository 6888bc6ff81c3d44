/*
 * Reads the plan inside an order and formats its traffic allowance. The field table covers the
 * plan's own members and the prices inherited from PlanPrices.
 */
#include "ostrel_panel/models/order_plan.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

QString OrderPlan::transferEnableDisplay() const
{
    // Passes the optional on as it is, so the formatter also decides the text for a plan without a
    // stated allowance.
    return formatPlanTransferDisplay(transferEnable);
}

// "id" is a check without a member, so the plan's id is not available after reading. The price
// rows come from a shared macro because the members belong to the base struct.
constexpr record::Field kOrderPlanFields[] = {
    record::check<qint64, Int>("id"),
    TAVRIX_FIELD(OrderPlan, name, "name", Text),
    TAVRIX_FIELD(OrderPlan, transferEnable, "transfer_enable", Int),
    TAVRIX_FIELD(OrderPlan, speedLimit, "speed_limit", Int),
    TAVRIX_PLAN_PRICE_FIELDS(OrderPlan),
};
constexpr record::Table kOrderPlanTable{"OrderPlan", kOrderPlanFields, panel_rules::tableNotObject,
                                        "order plan"};

TAVRIX_PANEL_RECORD(OrderPlan, kOrderPlanTable, orderPlanFromJson)
