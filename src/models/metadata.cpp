#include "models/metadata.h"

#include "models/record_string.h"

Json toJson(const Metadata &m)
{
    return Json{{"uid", m.uid},
                {"network", writeValue(m.network)},
                {"sourceIP", writeValue(m.sourceIP)},
                {"sourcePort", writeValue(m.sourcePort)},
                {"destinationIP", writeValue(m.destinationIP)},
                {"destinationPort", writeValue(m.destinationPort)},
                {"host", writeValue(m.host)},
                {"dnsMode", writeValue(m.dnsMode)},
                {"process", writeValue(m.process)},
                {"processPath", writeValue(m.processPath)},
                {"remoteDestination", writeValue(m.remoteDestination)},
                {"sourceGeoIP", writeValue(m.sourceGeoIP)},
                {"destinationGeoIP", writeValue(m.destinationGeoIP)},
                {"destinationIPASN", writeValue(m.destinationIPASN)},
                {"sourceIPASN", writeValue(m.sourceIPASN)},
                {"specialRules", writeValue(m.specialRules)},
                {"specialProxy", writeValue(m.specialProxy)}};
}

template <> Metadata fromJson<Metadata>(const Json &json)
{
    requireObject(json);
    const auto text = [&](const char *key) { return readField<QString>(json, key, {}); };
    Metadata m;
    m.uid = readField<int>(json, "uid", 0);
    m.network = text("network");
    m.sourceIP = text("sourceIP");
    m.sourcePort = text("sourcePort");
    m.destinationIP = text("destinationIP");
    m.destinationPort = text("destinationPort");
    m.host = text("host");
    m.dnsMode = readOptional<DnsMode>(json, "dnsMode");
    m.process = text("process");
    m.processPath = text("processPath");
    m.remoteDestination = text("remoteDestination");
    m.sourceGeoIP = readField<QStringList>(json, "sourceGeoIP", {});
    m.destinationGeoIP = readField<QStringList>(json, "destinationGeoIP", {});
    m.destinationIPASN = text("destinationIPASN");
    m.sourceIPASN = text("sourceIPASN");
    m.specialRules = text("specialRules");
    m.specialProxy = text("specialProxy");
    return m;
}

QString Metadata::toString() const
{
    return RecordString("Metadata")
        .field("uid", uid)
        .field("network", network)
        .field("sourceIP", sourceIP)
        .field("sourcePort", sourcePort)
        .field("destinationIP", destinationIP)
        .field("destinationPort", destinationPort)
        .field("host", host)
        .field("dnsMode", dnsMode)
        .field("process", process)
        .field("processPath", processPath)
        .field("remoteDestination", remoteDestination)
        .field("sourceGeoIP", sourceGeoIP)
        .field("destinationGeoIP", destinationGeoIP)
        .field("destinationIPASN", destinationIPASN)
        .field("sourceIPASN", sourceIPASN)
        .field("specialRules", specialRules)
        .field("specialProxy", specialProxy)
        .str();
}
