/*
 * Describes the fields of a password reset request in a constant table, from which the record
 * macro at the end defines the struct's functions.
 */
#include "ostrel_panel/models/forgot_password_request.h"

#include "models/record/define.h"
#include "ostrel_panel/utils/panel_rules.h"

// Each row binds a member to its JSON key. The passwords and the e-mail code carry the Secret
// rule, the address does not; a new confidential member needs that rule too.
constexpr record::Field kForgotPasswordRequestFields[] = {
    TAVRIX_FIELD(ForgotPasswordRequest, email, "email"),
    TAVRIX_FIELD(ForgotPasswordRequest, password, "password", panel_rules::Secret),
    TAVRIX_FIELD(ForgotPasswordRequest, passwordConfirmation, "password_confirmation",
                 panel_rules::Secret),
    TAVRIX_FIELD(ForgotPasswordRequest, emailCode, "email_code", panel_rules::Secret),
};
constexpr record::Table kForgotPasswordRequestTable{"ForgotPasswordRequest",
                                                    kForgotPasswordRequestFields};

TAVRIX_RECORD_DEFINE(ForgotPasswordRequest, kForgotPasswordRequestTable)
