#include "ostrel_panel/models/server_node.h"

#include "ostrel_panel/utils/panel_json.h"
#include "ostrel_panel/utils/record_printer.h"

using namespace PanelJson;

namespace {

QStringList splitTags(const QString &text)
{
    QStringList tags;
    for (const QString &piece : text.split(u','))
        tags.append(piece.trimmed());
    return tags;
}

double readRate(const Json &json)
{
    const Json *value = member(json, "rate");
    if (!value)
        return 1.0;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string()) {
        bool ok = false;
        const double rate =
            QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? rate : 1.0;
    }
    return 1.0;
}

} // namespace

QString ServerNode::toString() const
{
    return RecordPrinter("ServerNode")
        .field("tags", tags)
        .field("rate", rate)
        .field("name", name)
        .field("isOnline", isOnline)
        .field("lastCheckAt", lastCheckAt)
        .toString();
}

ServerNode serverNodeFromJson(const Json &json)
{
    requireObject(json, QStringLiteral("node"));
    ServerNode node;
    node.tags = readTextList(json, "tags", splitTags);
    node.rate = readRate(json);
    node.name = readText(json, "name", QString());
    // Only the text keys are strict; the numeric ones are read leniently.
    for (const char *key :
         {"host", "server_name", "network", "type", "excludes", "ips", "cache_key"})
        readText(json, key);
    if (const Json *online = member(json, "is_online"))
        node.isOnline =
            (online->is_boolean() && online->get<bool>()) || readLenientInt(json, "is_online") == 1;
    node.lastCheckAt = readLenientInt(json, "last_check_at");
    return node;
}
