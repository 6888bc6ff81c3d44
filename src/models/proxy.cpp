#include "models/proxy.h"

#include "models/record_string.h"

Json toJson(const Proxy &proxy)
{
    return Json{{"name", writeValue(proxy.name)},
                {"type", writeValue(proxy.type)},
                {"now", writeValue(proxy.now)}};
}

template <> Proxy fromJson<Proxy>(const Json &json)
{
    requireObject(json);
    return Proxy{readRequired<QString>(json, "name"), readRequired<QString>(json, "type"),
                 readOptional<QString>(json, "now")};
}

QString Proxy::toString() const
{
    return RecordString("Proxy").field("name", name).field("type", type).field("now", now).str();
}
