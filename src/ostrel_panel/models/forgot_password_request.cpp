#include "ostrel_panel/models/forgot_password_request.h"

#include "ostrel_panel/utils/record_printer.h"

QString ForgotPasswordRequest::toString() const
{
    return RecordPrinter("ForgotPasswordRequest")
        .field("email", email)
        .hidden("password", !password.isEmpty())
        .hidden("passwordConfirmation", !passwordConfirmation.isEmpty())
        .hidden("emailCode", !emailCode.isEmpty())
        .toString();
}

nlohmann::ordered_json toJson(const ForgotPasswordRequest &request)
{
    return {
        {"email", request.email.toStdString()},
        {"password", request.password.toStdString()},
        {"password_confirmation", request.passwordConfirmation.toStdString()},
        {"email_code", request.emailCode.toStdString()},
    };
}
