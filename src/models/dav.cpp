#include "models/dav.h"

#include "models/record_string.h"

QString DAV::toString() const
{
    return RecordString("DAV")
        .field("uri", uri)
        .field("user", user)
        .field("fileName", fileName)
        .str();
}

Json toJson(const DAV &dav)
{
    return JsonObjectWriter(3)
        .field("uri", writeValue(dav.uri))
        .field("user", writeValue(dav.user))
        .field("fileName", writeValue(dav.fileName))
        .take();
}

template <> DAV fromJson<DAV>(const Json &json)
{
    requireObject(json);
    DAV d;
    d.uri = readRequired<QString>(json, "uri");
    d.user = readRequired<QString>(json, "user");
    d.password = readField(json, "password", QString());
    d.fileName = readField(json, "fileName", d.fileName);
    return d;
}
