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
    RecordPrinter printer("OrderPlan");
    printer.field("name", name)
        .field("transferEnable", transferEnable)
        .field("speedLimit", speedLimit);
    printPlanPrices(printer, *this);
    return printer.toString();
}

OrderPlan orderPlanFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("order plan"));
    OrderPlan plan;
    readInt(json, "id");
    plan.name = readText(json, "name", QString());
    plan.transferEnable = readInt(json, "transfer_enable");
    plan.speedLimit = readInt(json, "speed_limit");
    readPlanPrices(json, plan);
    return plan;
}
