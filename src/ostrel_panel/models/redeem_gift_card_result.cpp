#include "ostrel_panel/models/redeem_gift_card_result.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

QString RedeemGiftCardResult::toString() const
{
    return RecordPrinter("RedeemGiftCardResult")
        .field("type", type)
        .field("value", value)
        .toString();
}

RedeemGiftCardResult redeemGiftCardResultFromJson(const Json &body)
{
    const auto number = [&body](const char *key) -> std::optional<qint64> {
        const Json *value = member(body, key);
        return value && value->is_number() ? truncatedNumber(*value) : std::nullopt;
    };
    return {number("type"), number("value")};
}
