#include "ostrel_panel/models/plan_prices.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

namespace {

struct PriceField {
    const char *key;
    const char *name;
    std::optional<qint64> PlanPrices::*member;
};

constexpr PriceField kPriceFields[] = {
    {"month_price", "monthPrice", &PlanPrices::monthPrice},
    {"quarter_price", "quarterPrice", &PlanPrices::quarterPrice},
    {"half_year_price", "halfYearPrice", &PlanPrices::halfYearPrice},
    {"year_price", "yearPrice", &PlanPrices::yearPrice},
    {"two_year_price", "twoYearPrice", &PlanPrices::twoYearPrice},
    {"three_year_price", "threeYearPrice", &PlanPrices::threeYearPrice},
    {"onetime_price", "onetimePrice", &PlanPrices::onetimePrice},
    {"reset_price", "resetPrice", &PlanPrices::resetPrice},
};

} // namespace

std::optional<qint64> PlanPrices::priceForKey(const QString &priceKey) const
{
    for (const PriceField &field : kPriceFields) {
        if (priceKey == QLatin1String(field.key))
            return this->*field.member;
    }
    return std::nullopt;
}

void readPlanPrices(const nlohmann::ordered_json &json, PlanPrices &prices)
{
    for (const PriceField &field : kPriceFields)
        prices.*field.member = PanelJson::readInt(json, field.key);
}

void printPlanPrices(RecordPrinter &printer, const PlanPrices &prices)
{
    for (const PriceField &field : kPriceFields)
        printer.field(field.name, prices.*field.member);
}
