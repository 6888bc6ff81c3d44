#include "models/delay.h"

#include "models/record_string.h"

Json toJson(const Delay &delay)
{
    return Json{{"name", writeValue(delay.name)},
                {"url", writeValue(delay.url)},
                {"value", writeValue(delay.value)}};
}

template <> Delay fromJson<Delay>(const Json &json)
{
    requireObject(json);
    return Delay{readRequired<QString>(json, "name"), readRequired<QString>(json, "url"),
                 readOptional<int>(json, "value")};
}

QString Delay::toString() const
{
    return RecordString("Delay").field("name", name).field("url", url).field("value", value).str();
}
