#include "ostrel_panel/models/login_request.h"

#include "ostrel_panel/utils/record_printer.h"

QString LoginRequest::toString() const
{
    return RecordPrinter("LoginRequest")
        .field("email", email)
        .hidden("password", !password.isEmpty())
        .toString();
}

nlohmann::ordered_json toJson(const LoginRequest &request)
{
    return {{"email", request.email.toStdString()}, {"password", request.password.toStdString()}};
}
