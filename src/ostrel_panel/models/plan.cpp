/*
 * Reads a plan from JSON through a field table and answers questions about its prices, quota and
 * feature list. A billing cycle is first turned into its price key, and the price is then found by
 * priceForKey(), which Plan inherits from PlanPrices. The feature list stays raw text in content
 * and is parsed again on each call of features().
 */
#include "ostrel_panel/models/plan.h"

#include "models/record/json_value.h"
#include "ostrel_panel/utils/panel_format.h"
#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

#include <nlohmann/json.hpp>

using namespace panel_rules;

std::vector<std::pair<QString, std::optional<qint64>>> Plan::prices() const
{
    std::vector<std::pair<QString, std::optional<qint64>>> result;
    for (const auto &entry : kBillingCycles) {
        const QString key = billingCyclePriceKey(entry.cycle);
        // A period without a price keeps its entry, so the order never shifts: with only a month
        // price of 990, "month_price" holds 990 and the other keys hold nullopt.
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
    // The text comes from the panel: it goes through the depth limit like any reply.
    Json parsed;
    try {
        record::JsonDocument document;
        parsed = document.parse(content->toStdString()).tree();
    } catch (const Json::parse_error &) {
        return {};
    }
    // Text such as {"a": 1} or 5 is valid JSON but no list, so it ends here.
    if (!parsed.is_array())
        return {};
    try {
        // An exception from the list reader drops the whole list; a partial one is never returned.
        return PanelJson::readRecordList(parsed, planFeatureFromJson);
    } catch (const std::exception &) {
        return {};
    }
}

QString Plan::transferDisplay() const
{
    return formatPlanTransferDisplay(transferEnable);
}

namespace {
// Kept only when it is a text; any other value is ignored.
struct Content : ReadOnly {
    // For other kinds out is left untouched and nothing is thrown, so a bad content does not cost
    // the plan.
    static void read(JsonValue v, std::optional<QString> &out, const Field &, const Table &)
    {
        if (v.isString())
            out = textForm(v);
    }
};
} // namespace

// The record::check rows hold a key to a rule without storing it: Plan has no member for them.
constexpr record::Field kPlanFields[] = {
    TAVRIX_FIELD(Plan, id, "id", Int),
    record::check<qint64, Int>("group_id"),
    TAVRIX_FIELD(Plan, transferEnable, "transfer_enable", Int),
    TAVRIX_FIELD(Plan, name, "name", Text),
    TAVRIX_FIELD(Plan, speedLimit, "speed_limit", Int),
    TAVRIX_FIELD(Plan, show, "show", Int),
    TAVRIX_FIELD(Plan, sort, "sort", Int),
    record::check<qint64, Int>("renew"),
    TAVRIX_FIELD(Plan, content, "content", Content),
    TAVRIX_PLAN_PRICE_FIELDS(Plan),
    TAVRIX_FIELD(Plan, resetTrafficMethod, "reset_traffic_method", Int),
    record::check<qint64, Int>("capacity_limit"),
    record::check<qint64, Int>("created_at"),
    record::check<qint64, Int>("updated_at"),
};
constexpr record::Table kPlanTable{"Plan", kPlanFields, panel_rules::tableNotObject, "plan"};

TAVRIX_PANEL_RECORD(Plan, kPlanTable, planFromJson)
