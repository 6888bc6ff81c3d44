/*
 * Maps an invitation code to its JSON keys through a field table, which the closing macro ties to
 * inviteCodeFromJson.
 */
#include "ostrel_panel/models/invite_code.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

// The code goes through the Text rule, while the visit count uses LenientInt instead of the Int
// rule of other records.
constexpr record::Field kInviteCodeFields[] = {
    TAVRIX_FIELD(InviteCode, code, "code", Text),
    TAVRIX_FIELD(InviteCode, pv, "pv", LenientInt),
};
constexpr record::Table kInviteCodeTable{"InviteCode", kInviteCodeFields,
                                         panel_rules::tableNotObject, "invite code"};

TAVRIX_PANEL_RECORD(InviteCode, kInviteCodeTable, inviteCodeFromJson)
