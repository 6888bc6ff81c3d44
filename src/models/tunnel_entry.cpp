/*
 * Maps a port forwarding to its stored form and derives two others from it: the core's JSON and a
 * one-line summary. Both leave out fields that are unset or empty.
 */
#include "models/tunnel_entry.h"

#include "models/record/define.h"
#include "models/record/tree.h"
#include "models/record_codecs.h"

constexpr record::Field kTunnelEntryFields[] = {
    TAVRIX_FIELD(TunnelEntry, id, "id", rules::Required),
    TAVRIX_FIELD(TunnelEntry, network, "network"),
    TAVRIX_FIELD(TunnelEntry, address, "address"),
    TAVRIX_FIELD(TunnelEntry, target, "target"),
    TAVRIX_FIELD(TunnelEntry, proxyName, "proxyName"),
};
constexpr record::Table kTunnelEntryTable{"TunnelEntry", kTunnelEntryFields};

TAVRIX_RECORD_DEFINE(TunnelEntry, kTunnelEntryTable)

namespace {
bool isSet(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}
} // namespace

Json toClashJson(const TunnelEntry &entry)
{
    // Starting from an object makes an entry with nothing set come out as {} and not as null.
    Json out = Json::object();
    if (entry.network && !entry.network->isEmpty())
        out["network"] = record::toTree(*entry.network);
    if (isSet(entry.address))
        out["address"] = record::toTree(*entry.address);
    if (isSet(entry.target))
        out["target"] = record::toTree(*entry.target);
    // The key changes here: stored as "proxyName", sent as "proxy".
    if (isSet(entry.proxyName))
        out["proxy"] = record::toTree(*entry.proxyName);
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
