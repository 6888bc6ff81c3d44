#include "demo_reply.h"

#include <nlohmann/json.hpp>

DemoReply DemoReply::json(int status, const nlohmann::ordered_json &value)
{
    DemoReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(value.dump());
    return reply;
}

DemoReply DemoReply::data(const nlohmann::ordered_json &payload)
{
    return json(200, {{"data", payload}});
}

DemoReply DemoReply::refuse(int status, const QString &message)
{
    return json(status, {{"message", message.toStdString()}});
}

DemoReply DemoReply::invalid(const char *field, const QString &message)
{
    nlohmann::ordered_json errors = nlohmann::ordered_json::object();
    errors[field] = nlohmann::ordered_json::array({message.toStdString()});
    // The first error is the message too, as a panel set to Chinese answers.
    return json(422, {{"message", message.toStdString()}, {"errors", errors}});
}

DemoReply DemoReply::text(int status, const QByteArray &contentType, const QByteArray &body)
{
    DemoReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}
