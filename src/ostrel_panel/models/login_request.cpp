/*
 * Describes the login fields in a constant table, from which the record macro defines the struct's
 * functions.
 */
#include "ostrel_panel/models/login_request.h"

#include "models/record/define.h"
#include "ostrel_panel/utils/panel_rules.h"

// Only the password carries the Secret rule.
constexpr record::Field kLoginRequestFields[] = {
    TAVRIX_FIELD(LoginRequest, email, "email"),
    TAVRIX_FIELD(LoginRequest, password, "password", panel_rules::Secret),
};
constexpr record::Table kLoginRequestTable{"LoginRequest", kLoginRequestFields};

TAVRIX_RECORD_DEFINE(LoginRequest, kLoginRequestTable)
