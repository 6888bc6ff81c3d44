/*
 * Maps a rebate record to its JSON keys through a field table, which the closing macro ties to
 * inviteDetailFromJson.
 */
#include "ostrel_panel/models/invite_detail.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

// Rows made with record::check name a key and a rule but no member, so "id" and "order_amount"
// have no place in InviteDetail.
constexpr record::Field kInviteDetailFields[] = {
    record::check<qint64, Int>("id"),
    TAVRIX_FIELD(InviteDetail, tradeNo, "trade_no", Text),
    record::check<qint64, Int>("order_amount"),
    TAVRIX_FIELD(InviteDetail, getAmount, "get_amount", Int),
    TAVRIX_FIELD(InviteDetail, createdAt, "created_at", Int),
};
constexpr record::Table kInviteDetailTable{"InviteDetail", kInviteDetailFields,
                                           panel_rules::tableNotObject, "invite detail"};

TAVRIX_PANEL_RECORD(InviteDetail, kInviteDetailTable, inviteDetailFromJson)
