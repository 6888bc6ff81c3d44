#include "ostrel_panel/models/plan.h"

#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

std::vector<std::pair<QString, std::optional<qint64>>> Plan::prices() const
{
    const std::optional<qint64> values[] = {monthPrice,   quarterPrice,   halfYearPrice, yearPrice,
                                            twoYearPrice, threeYearPrice, onetimePrice};
    std::vector<std::pair<QString, std::optional<qint64>>> result;
    for (const auto &entry : kBillingCycles)
        result.emplace_back(billingCyclePriceKey(entry.cycle),
                            values[static_cast<size_t>(entry.cycle)]);
    return result;
}

std::optional<qint64> Plan::priceForCycle(BillingCycle cycle) const
{
    return prices()[static_cast<size_t>(cycle)].second;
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
    return RecordPrinter("Plan")
        .field("id", id)
        .field("transferEnable", transferEnable)
        .field("name", name)
        .field("speedLimit", speedLimit)
        .field("show", show)
        .field("sort", sort)
        .field("content", content)
        .field("monthPrice", monthPrice)
        .field("quarterPrice", quarterPrice)
        .field("halfYearPrice", halfYearPrice)
        .field("yearPrice", yearPrice)
        .field("twoYearPrice", twoYearPrice)
        .field("threeYearPrice", threeYearPrice)
        .field("onetimePrice", onetimePrice)
        .field("resetPrice", resetPrice)
        .field("resetTrafficMethod", resetTrafficMethod)
        .toString();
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
    plan.monthPrice = readInt(json, "month_price");
    plan.quarterPrice = readInt(json, "quarter_price");
    plan.halfYearPrice = readInt(json, "half_year_price");
    plan.yearPrice = readInt(json, "year_price");
    plan.twoYearPrice = readInt(json, "two_year_price");
    plan.threeYearPrice = readInt(json, "three_year_price");
    plan.onetimePrice = readInt(json, "onetime_price");
    plan.resetPrice = readInt(json, "reset_price");
    plan.resetTrafficMethod = readInt(json, "reset_traffic_method");
    for (const char *key : {"capacity_limit", "created_at", "updated_at"})
        readInt(json, key);
    return plan;
}
