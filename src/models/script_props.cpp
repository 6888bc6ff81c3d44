#include "models/script_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

#include <QUuid>

Script Script::create(const QString &label, const QString &content,
                      const std::optional<QString> &url)
{
    return Script{QUuid::createUuid().toString(QUuid::WithoutBraces), label, content, url};
}

constexpr record::Field kScriptFields[] = {
    TAVRIX_FIELD(Script, id, "id", rules::Required),
    TAVRIX_FIELD(Script, label, "label", rules::Required),
    TAVRIX_FIELD(Script, content, "content", rules::Required),
    TAVRIX_FIELD(Script, url, "url"),
};
constexpr record::Table kScriptTable{"Script", kScriptFields};

TAVRIX_RECORD_DEFINE(Script, kScriptTable)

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

constexpr record::Field kScriptPropsFields[] = {
    TAVRIX_FIELD(ScriptProps, currentId, "currentId"),
    TAVRIX_FIELD(ScriptProps, scripts, "scripts"),
};
constexpr record::Table kScriptPropsTable{"ScriptProps", kScriptPropsFields};

TAVRIX_RECORD_DEFINE(ScriptProps, kScriptPropsTable)
