/*
 * Turns the reply to a redeemed gift card into two optional integers, with one field table serving
 * both the reading and the string form.
 */
#include "ostrel_panel/models/redeem_gift_card_result.h"

#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

namespace {
struct NumberOnly : ReadOnly {
    static void read(JsonValue v, std::optional<qint64> &out, const Field &, const Table &)
    {
        // 5.9 gives 5, while the text "5" is no number and gives nullopt.
        out = v.isNumber() ? truncatedNumber(v) : std::nullopt;
    }
};
} // namespace

constexpr record::Field kRedeemGiftCardResultFields[] = {
    TAVRIX_FIELD(RedeemGiftCardResult, type, "type", NumberOnly),
    TAVRIX_FIELD(RedeemGiftCardResult, value, "value", NumberOnly),
};
constexpr record::Table kRedeemGiftCardResultTable{"RedeemGiftCardResult",
                                                   kRedeemGiftCardResultFields};

void readJson(record::JsonValue json, RedeemGiftCardResult &value)
{
    // This table names no handler for a body that is no object, so such a body is stopped here and
    // value stays as it was.
    if (json.isObject())
        record::readRecord(json, kRedeemGiftCardResultTable, &value);
}

RedeemGiftCardResult redeemGiftCardResultFromJson(const Json &json)
{
    RedeemGiftCardResult value;
    readJson(record::JsonValue(json), value);
    return value;
}

QString RedeemGiftCardResult::toString() const
{
    return record::recordString(kRedeemGiftCardResultTable, this);
}
