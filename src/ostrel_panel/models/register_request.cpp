#include "ostrel_panel/models/register_request.h"

#include "ostrel_panel/utils/record_printer.h"

QString RegisterRequest::toString() const
{
    return RecordPrinter("RegisterRequest")
        .field("email", email)
        .hidden("password", !password.isEmpty())
        .hidden("passwordConfirmation", !passwordConfirmation.isEmpty())
        .field("inviteCode", inviteCode)
        .toString();
}

nlohmann::ordered_json toJson(const RegisterRequest &request)
{
    nlohmann::ordered_json json = {
        {"email", request.email.toStdString()},
        {"password", request.password.toStdString()},
        {"password_confirmation", request.passwordConfirmation.toStdString()},
    };
    if (request.inviteCode)
        json["invite_code"] = request.inviteCode->toStdString();
    return json;
}
