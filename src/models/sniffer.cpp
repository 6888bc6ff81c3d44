#include "models/sniffer.h"

#include "models/record_string.h"

namespace {
// Ports may be stored as numbers or texts; every element becomes its text form.
QStringList portsFromJson(const Json &value)
{
    if (!value.is_array())
        json_fields::typeError("List<dynamic>", value);
    QStringList ports;
    for (const auto &item : value)
        ports << QString::fromStdString(item.is_string() ? item.get<std::string>() : item.dump());
    return ports;
}
} // namespace

QString SnifferConfig::toString() const
{
    return RecordString("SnifferConfig")
        .field("ports", ports)
        .field("overrideDest", overrideDest)
        .str();
}

Json toJson(const SnifferConfig &config)
{
    return JsonObjectWriter(2)
        .field("ports", writeValue(config.ports))
        .field("override-destination", writeValue(config.overrideDest))
        .take();
}

template <> SnifferConfig fromJson<SnifferConfig>(const Json &json)
{
    requireObject(json);
    SnifferConfig c;
    if (const auto it = json.find("ports"); it != json.end() && !it->is_null())
        c.ports = portsFromJson(*it);
    c.overrideDest = readOptional<bool>(json, "override-destination");
    return c;
}

QString Sniffer::toString() const
{
    return RecordString("Sniffer")
        .field("enable", enable)
        .field("overrideDest", overrideDest)
        .field("sniffing", sniffing)
        .field("forceDomain", forceDomain)
        .field("skipSrcAddress", skipSrcAddress)
        .field("skipDstAddress", skipDstAddress)
        .field("skipDomain", skipDomain)
        .field("port", port)
        .field("forceDnsMapping", forceDnsMapping)
        .field("parsePureIp", parsePureIp)
        .field("sniff", sniff)
        .str();
}

Json toJson(const Sniffer &sniffer)
{
    return JsonObjectWriter(11)
        .field("enable", sniffer.enable)
        .field("override-destination", sniffer.overrideDest)
        .field("sniffing", writeValue(sniffer.sniffing))
        .field("force-domain", writeValue(sniffer.forceDomain))
        .field("skip-src-address", writeValue(sniffer.skipSrcAddress))
        .field("skip-dst-address", writeValue(sniffer.skipDstAddress))
        .field("skip-domain", writeValue(sniffer.skipDomain))
        .field("port-whitelist", writeValue(sniffer.port))
        .field("force-dns-mapping", sniffer.forceDnsMapping)
        .field("parse-pure-ip", sniffer.parsePureIp)
        .field("sniff", writeValue(sniffer.sniff))
        .take();
}

template <> Sniffer fromJson<Sniffer>(const Json &json)
{
    requireObject(json);
    const Sniffer d;
    Sniffer s;
    s.enable = readField(json, "enable", d.enable);
    s.overrideDest = readField(json, "override-destination", d.overrideDest);
    s.sniffing = readField(json, "sniffing", d.sniffing);
    s.forceDomain = readField(json, "force-domain", d.forceDomain);
    s.skipSrcAddress = readField(json, "skip-src-address", d.skipSrcAddress);
    s.skipDstAddress = readField(json, "skip-dst-address", d.skipDstAddress);
    s.skipDomain = readField(json, "skip-domain", d.skipDomain);
    s.port = readField(json, "port-whitelist", d.port);
    s.forceDnsMapping = readField(json, "force-dns-mapping", d.forceDnsMapping);
    s.parsePureIp = readField(json, "parse-pure-ip", d.parsePureIp);
    s.sniff = readField(json, "sniff", d.sniff);
    return s;
}
