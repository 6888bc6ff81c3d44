#include "models/ntp.h"

#include "models/record_string.h"

QString Ntp::toString() const
{
    return RecordString("Ntp")
        .field("enable", enable)
        .field("writeToSystem", writeToSystem)
        .field("server", server)
        .field("port", port)
        .field("interval", interval)
        .str();
}

Json toJson(const Ntp &ntp)
{
    return JsonObjectWriter(5)
        .field("enable", ntp.enable)
        .field("write-to-system", ntp.writeToSystem)
        .field("server", writeValue(ntp.server))
        .field("port", ntp.port)
        .field("interval", ntp.interval)
        .take();
}

template <> Ntp fromJson<Ntp>(const Json &json)
{
    requireObject(json);
    const Ntp d;
    Ntp n;
    n.enable = readField(json, "enable", d.enable);
    n.writeToSystem = readField(json, "write-to-system", d.writeToSystem);
    n.server = readField(json, "server", d.server);
    n.port = readField(json, "port", d.port);
    n.interval = readField(json, "interval", d.interval);
    return n;
}
