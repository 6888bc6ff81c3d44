#include "ostrel_panel/models/order_plan.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString OrderPlan::transferEnableDisplay() const
{
    return formatPlanTransferDisplay(transferEnable);
}

QString OrderPlan::toString() const
{
    return RecordPrinter("OrderPlan")
        .field("name", name)
        .field("transferEnable", transferEnable)
        .field("speedLimit", speedLimit)
        .field("monthPrice", monthPrice)
        .field("quarterPrice", quarterPrice)
        .field("halfYearPrice", halfYearPrice)
        .field("yearPrice", yearPrice)
        .field("twoYearPrice", twoYearPrice)
        .field("threeYearPrice", threeYearPrice)
        .field("onetimePrice", onetimePrice)
        .field("resetPrice", resetPrice)
        .toString();
}

OrderPlan orderPlanFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("order plan"));
    OrderPlan plan;
    readInt(json, "id");
    plan.name = readText(json, "name", QString());
    plan.transferEnable = readInt(json, "transfer_enable");
    plan.speedLimit = readInt(json, "speed_limit");
    plan.monthPrice = readInt(json, "month_price");
    plan.quarterPrice = readInt(json, "quarter_price");
    plan.halfYearPrice = readInt(json, "half_year_price");
    plan.yearPrice = readInt(json, "year_price");
    plan.twoYearPrice = readInt(json, "two_year_price");
    plan.threeYearPrice = readInt(json, "three_year_price");
    plan.onetimePrice = readInt(json, "onetime_price");
    plan.resetPrice = readInt(json, "reset_price");
    return plan;
}
