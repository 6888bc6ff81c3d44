#include "ostrel_panel/models/server_node.h"

#include "ostrel_panel/utils/panel_rules.h"

using namespace panel_rules;

namespace {

QStringList splitTags(const QString &text)
{
    QStringList tags;
    for (const QString &piece : text.split(u','))
        tags.append(piece.trimmed());
    return tags;
}

// A number, or a text that spells one; anything else counts as 1.
struct Rate : ReadOnly {
    static void read(JsonValue v, double &out, const Field &, const Table &)
    {
        out = 1.0;
        if (v.isNumber()) {
            out = v.number();
        } else if (v.isString()) {
            bool ok = false;
            const double rate = textForm(v).trimmed().toDouble(&ok);
            if (ok)
                out = rate;
        }
    }
};

// A list gives the text form of each element; a non-empty text is split at commas.
struct Tags : ReadOnly {
    static void read(JsonValue v, QStringList &out, const Field &, const Table &)
    {
        out.clear();
        if (v.isArray())
            v.forEachItem([&](JsonValue element) { out.append(textForm(element)); });
        else if (v.isString() && !v.string().empty())
            out = splitTags(textForm(v));
    }
};

// true, or a number or decimal text that is 1.
struct Online : ReadOnly {
    static void read(JsonValue v, bool &out, const Field &, const Table &)
    {
        out = (v.isBool() && v.boolean()) || lenientInt(v) == 1;
    }
};

} // namespace

// Only the text keys are strict; the numeric ones are read leniently.
constexpr record::Field kServerNodeFields[] = {
    TAVRIX_FIELD(ServerNode, tags, "tags", Tags),
    TAVRIX_FIELD(ServerNode, rate, "rate", Rate),
    TAVRIX_FIELD(ServerNode, name, "name", Text),
    record::check<QString, Text>("host"),
    record::check<QString, Text>("server_name"),
    record::check<QString, Text>("network"),
    record::check<QString, Text>("type"),
    record::check<QString, Text>("excludes"),
    record::check<QString, Text>("ips"),
    record::check<QString, Text>("cache_key"),
    TAVRIX_FIELD(ServerNode, isOnline, "is_online", Online),
    TAVRIX_FIELD(ServerNode, lastCheckAt, "last_check_at", LenientInt),
};
constexpr record::Table kServerNodeTable{"ServerNode", kServerNodeFields,
                                         panel_rules::tableNotObject, "node"};

TAVRIX_PANEL_RECORD(ServerNode, kServerNodeTable, serverNodeFromJson)
