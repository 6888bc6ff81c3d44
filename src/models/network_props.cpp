#include "models/network_props.h"

#include "models/record_string.h"

QStringList defaultBypassDomain()
{
    return {QStringLiteral("*jd.com"),    QStringLiteral("*zhihu.com"),
            QStringLiteral("*zhimg.com"), QStringLiteral("*360buyimg.com"),
            QStringLiteral("localhost"),  QStringLiteral("*.local"),
            QStringLiteral("127.*"),      QStringLiteral("10.*"),
            QStringLiteral("172.16.*"),   QStringLiteral("172.17.*"),
            QStringLiteral("172.18.*"),   QStringLiteral("172.19.*"),
            QStringLiteral("172.2*"),     QStringLiteral("172.30.*"),
            QStringLiteral("172.31.*"),   QStringLiteral("192.168.*")};
}

QString NetworkProps::toString() const
{
    return RecordString("NetworkProps")
        .field("systemProxy", systemProxy)
        .field("bypassDomain", bypassDomain)
        .field("routeMode", routeMode)
        .field("autoSetSystemDns", autoSetSystemDns)
        .str();
}

Json toJson(const NetworkProps &p)
{
    return JsonObjectWriter(4)
        .field("systemProxy", p.systemProxy)
        .field("bypassDomain", writeValue(p.bypassDomain))
        .field("routeMode", writeValue(p.routeMode))
        .field("autoSetSystemDns", p.autoSetSystemDns)
        .take();
}

template <> NetworkProps fromJson<NetworkProps>(const Json &json)
{
    requireObject(json);
    const NetworkProps d;
    NetworkProps p;
    p.systemProxy = readField(json, "systemProxy", d.systemProxy);
    p.bypassDomain = readField(json, "bypassDomain", d.bypassDomain);
    p.routeMode = readField(json, "routeMode", d.routeMode);
    p.autoSetSystemDns = readField(json, "autoSetSystemDns", d.autoSetSystemDns);
    return p;
}
