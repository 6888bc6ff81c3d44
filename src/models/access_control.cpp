#include "models/access_control.h"

#include "models/record_string.h"

QString AccessControl::toString() const
{
    return RecordString("AccessControl")
        .field("enable", enable)
        .field("mode", mode)
        .field("acceptList", acceptList)
        .field("rejectList", rejectList)
        .field("sort", sort)
        .field("isFilterSystemApp", isFilterSystemApp)
        .field("isFilterNonInternetApp", isFilterNonInternetApp)
        .str();
}

Json toJson(const AccessControl &c)
{
    return JsonObjectWriter(7)
        .field("enable", c.enable)
        .field("mode", writeValue(c.mode))
        .field("acceptList", writeValue(c.acceptList))
        .field("rejectList", writeValue(c.rejectList))
        .field("sort", writeValue(c.sort))
        .field("isFilterSystemApp", c.isFilterSystemApp)
        .field("isFilterNonInternetApp", c.isFilterNonInternetApp)
        .take();
}

template <> AccessControl fromJson<AccessControl>(const Json &json)
{
    requireObject(json);
    const AccessControl d;
    AccessControl c;
    c.enable = readField(json, "enable", d.enable);
    c.mode = readField(json, "mode", d.mode);
    c.acceptList = readField(json, "acceptList", d.acceptList);
    c.rejectList = readField(json, "rejectList", d.rejectList);
    c.sort = readField(json, "sort", d.sort);
    c.isFilterSystemApp = readField(json, "isFilterSystemApp", d.isFilterSystemApp);
    c.isFilterNonInternetApp = readField(json, "isFilterNonInternetApp", d.isFilterNonInternetApp);
    return c;
}
