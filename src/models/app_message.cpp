#include "models/app_message.h"

#include "models/record_string.h"

Json toJson(const AppMessage &message)
{
    return Json{{"type", writeValue(message.type)}, {"data", message.data}};
}

template <> AppMessage fromJson<AppMessage>(const Json &json)
{
    requireObject(json);
    return AppMessage{readRequired<AppMessageType>(json, "type"),
                      readField<Json>(json, "data", nullptr)};
}

QString AppMessage::toString() const
{
    return RecordString("AppMessage").field("type", type).field("data", data).str();
}
