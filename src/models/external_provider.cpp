#include "models/external_provider.h"

#include "models/record_string.h"

Json toJson(const ExternalProvider &p)
{
    return Json{{"name", writeValue(p.name)},
                {"type", writeValue(p.type)},
                {"path", writeValue(p.path)},
                {"count", p.count},
                {"subscription-info", writeValue(p.subscriptionInfo)},
                {"isUpdating", p.isUpdating},
                {"vehicle-type", writeValue(p.vehicleType)},
                {"update-at", writeValue(p.updateAt)}};
}

template <> ExternalProvider fromJson<ExternalProvider>(const Json &json)
{
    requireObject(json);
    ExternalProvider p;
    p.name = readRequired<QString>(json, "name");
    p.type = readRequired<QString>(json, "type");
    p.path = readOptional<QString>(json, "path");
    p.count = readRequired<int>(json, "count");
    p.subscriptionInfo = subscriptionInfoFormCore(readField<Json>(json, "subscription-info", {}));
    p.isUpdating = readField<bool>(json, "isUpdating", false);
    p.vehicleType = readRequired<QString>(json, "vehicle-type");
    p.updateAt = readRequired<QDateTime>(json, "update-at");
    return p;
}

QString ExternalProvider::toString() const
{
    return RecordString("ExternalProvider")
        .field("name", name)
        .field("type", type)
        .field("path", path)
        .field("count", count)
        .field("subscriptionInfo", subscriptionInfo)
        .field("isUpdating", isUpdating)
        .field("vehicleType", vehicleType)
        .field("updateAt", updateAt)
        .str();
}
