#include "models/script_props.h"

#include "models/record_string.h"

#include <QUuid>

QString Script::toString() const
{
    return RecordString("Script")
        .field("id", id)
        .field("label", label)
        .field("content", QStringLiteral("<%1 characters>").arg(content.size()))
        .field("url", url)
        .str();
}

Script Script::create(const QString &label, const QString &content,
                      const std::optional<QString> &url)
{
    return Script{QUuid::createUuid().toString(QUuid::WithoutBraces), label, content, url};
}

Json toJson(const Script &s)
{
    return JsonObjectWriter(4)
        .field("id", writeValue(s.id))
        .field("label", writeValue(s.label))
        .field("content", writeValue(s.content))
        .field("url", writeValue(s.url))
        .take();
}

template <> Script fromJson<Script>(const Json &json)
{
    requireObject(json);
    Script s;
    s.id = readRequired<QString>(json, "id");
    s.label = readRequired<QString>(json, "label");
    s.content = readRequired<QString>(json, "content");
    s.url = readOptional<QString>(json, "url");
    return s;
}

QString ScriptProps::toString() const
{
    return RecordString("ScriptProps")
        .field("currentId", currentId)
        .field("scripts", scripts)
        .str();
}

const Script *ScriptProps::currentScript() const
{
    if (!currentId)
        return nullptr;
    for (const auto &script : scripts) {
        if (script.id == *currentId)
            return &script;
    }
    return nullptr;
}

Json toJson(const ScriptProps &p)
{
    return JsonObjectWriter(2)
        .field("currentId", writeValue(p.currentId))
        .field("scripts", writeValue(p.scripts))
        .take();
}

template <> ScriptProps fromJson<ScriptProps>(const Json &json)
{
    requireObject(json);
    ScriptProps p;
    p.currentId = readOptional<QString>(json, "currentId");
    p.scripts = readField<std::vector<Script>>(json, "scripts", {});
    return p;
}
