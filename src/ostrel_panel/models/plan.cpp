#include "ostrel_panel/models/plan.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

std::vector<std::pair<QString, std::optional<qint64>>> Plan::prices() const
{
    std::vector<std::pair<QString, std::optional<qint64>>> result;
    for (const auto &entry : kBillingCycles) {
        const QString key = billingCyclePriceKey(entry.cycle);
        result.emplace_back(key, priceForKey(key));
    }
    return result;
}

std::optional<qint64> Plan::priceForCycle(BillingCycle cycle) const
{
    return priceForKey(billingCyclePriceKey(cycle));
}

std::vector<PlanFeature> Plan::features() const
{
    if (!content || content->isEmpty())
        return {};
    const Json parsed = Json::parse(content->toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        return {};
    try {
        return readRecordList(parsed, planFeatureFromJson);
    } catch (const std::exception &) {
        return {};
    }
}

QString Plan::transferDisplay() const
{
    return formatPlanTransferDisplay(transferEnable);
}

QString Plan::toString() const
{
    RecordPrinter printer("Plan");
    printer.field("id", id)
        .field("transferEnable", transferEnable)
        .field("name", name)
        .field("speedLimit", speedLimit)
        .field("show", show)
        .field("sort", sort)
        .field("content", content);
    printPlanPrices(printer, *this);
    return printer.field("resetTrafficMethod", resetTrafficMethod).toString();
}

Plan planFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("plan"));
    Plan plan;
    plan.id = readInt(json, "id", 0);
    readInt(json, "group_id");
    plan.transferEnable = readInt(json, "transfer_enable");
    plan.name = readText(json, "name", QString());
    plan.speedLimit = readInt(json, "speed_limit");
    plan.show = readInt(json, "show", 1);
    plan.sort = readInt(json, "sort", 0);
    readInt(json, "renew");
    if (const Json *content = member(json, "content"); content && content->is_string())
        plan.content = QString::fromStdString(content->get<std::string>());
    readPlanPrices(json, plan);
    plan.resetTrafficMethod = readInt(json, "reset_traffic_method");
    for (const char *key : {"capacity_limit", "created_at", "updated_at"})
        readInt(json, key);
    return plan;
}
