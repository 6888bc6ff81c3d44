/*
 * Defines the JSON form of a sign-up request in one field table, where both password fields carry
 * the Secret rule and an absent invite code leaves its key out altogether.
 */
#include "ostrel_panel/models/register_request.h"

#include "models/record/define.h"
#include "ostrel_panel/utils/panel_rules.h"

constexpr record::Field kRegisterRequestFields[] = {
    TAVRIX_FIELD(RegisterRequest, email, "email"),
    TAVRIX_FIELD(RegisterRequest, password, "password", panel_rules::Secret),
    TAVRIX_FIELD(RegisterRequest, passwordConfirmation, "password_confirmation",
                 panel_rules::Secret),
    TAVRIX_FIELD(RegisterRequest, inviteCode, "invite_code", record::OmittedWhenAbsent),
};
constexpr record::Table kRegisterRequestTable{"RegisterRequest", kRegisterRequestFields};

TAVRIX_RECORD_DEFINE(RegisterRequest, kRegisterRequestTable)
