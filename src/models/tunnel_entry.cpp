#include "models/tunnel_entry.h"

#include "models/record_string.h"

QString TunnelEntry::toString() const
{
    return RecordString("TunnelEntry")
        .field("id", id)
        .field("network", network)
        .field("address", address)
        .field("target", target)
        .field("proxyName", proxyName)
        .str();
}

Json toJson(const TunnelEntry &entry)
{
    return JsonObjectWriter(5)
        .field("id", writeValue(entry.id))
        .field("network", writeValue(entry.network))
        .field("address", writeValue(entry.address))
        .field("target", writeValue(entry.target))
        .field("proxyName", writeValue(entry.proxyName))
        .take();
}

template <> TunnelEntry fromJson<TunnelEntry>(const Json &json)
{
    requireObject(json);
    TunnelEntry e;
    e.id = readRequired<QString>(json, "id");
    e.network = readOptional<QStringList>(json, "network");
    e.address = readOptional<QString>(json, "address");
    e.target = readOptional<QString>(json, "target");
    e.proxyName = readOptional<QString>(json, "proxyName");
    return e;
}

namespace {
bool isSet(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}
} // namespace

Json toClashJson(const TunnelEntry &entry)
{
    Json out = Json::object();
    if (entry.network && !entry.network->isEmpty())
        out["network"] = writeValue(*entry.network);
    if (isSet(entry.address))
        out["address"] = writeValue(*entry.address);
    if (isSet(entry.target))
        out["target"] = writeValue(*entry.target);
    if (isSet(entry.proxyName))
        out["proxy"] = writeValue(*entry.proxyName);
    return out;
}

QString displayValue(const TunnelEntry &entry)
{
    QStringList parts;
    if (entry.network && !entry.network->isEmpty())
        parts << entry.network->join(QLatin1Char('/'));
    for (const auto *text : {&entry.address, &entry.target, &entry.proxyName}) {
        if (isSet(*text))
            parts << **text;
    }
    return parts.join(QStringLiteral(", "));
}
