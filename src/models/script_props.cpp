/*
 * Edits the script list by value: each change copies the whole state, alters the copy and returns
 * it, so the original stays as it was. Scripts are matched by id or label in linear searches that
 * stop at the first hit. The field tables tie both types to JSON, where a stored script must have
 * its id, label and content.
 */
#include "models/script_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

#include <algorithm>

Script Script::create(const QString &label, const QString &content,
                      const std::optional<QString> &url)
{
    return Script{QUuid::createUuid().toString(QUuid::WithoutBraces), label, content, url};
}

std::optional<QString> Script::decodeText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy, and turning it into a QString does the work. hasError()
    // therefore has to be asked after this line, and the result must not be held as `auto`.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool Script::isDownloadUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return url.startsWith(QLatin1String("https://")) && parsed.isValid() &&
           !parsed.host().isEmpty();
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
    // An id that matches no script ends in null, just like no choice. The pointer refers into
    // `scripts`, so it must not be kept across a change to that vector.
    for (const auto &script : scripts) {
        if (script.id == *currentId)
            return &script;
    }
    return nullptr;
}

ScriptProps ScriptProps::withScript(const Script &script) const
{
    ScriptProps next = *this;
    const auto found = std::ranges::find(next.scripts, script.id, &Script::id);
    if (found != next.scripts.end())
        *found = script;
    else
        next.scripts.push_back(script);
    return next;
}

ScriptProps ScriptProps::withoutLabel(const QString &label) const
{
    ScriptProps next = *this;
    const auto found = std::ranges::find(next.scripts, label, &Script::label);
    if (found == next.scripts.end())
        return next;
    // Has to come before the erase, which invalidates `found`. With nothing chosen the comparison
    // is false.
    if (next.currentId == found->id)
        next.currentId.reset();
    next.scripts.erase(found);
    return next;
}

ScriptProps ScriptProps::choosing(const QString &id) const
{
    ScriptProps next = *this;
    // With "a" chosen, "a" clears the choice and "b" moves it. The id is not looked up in
    // `scripts`.
    if (next.currentId == id)
        next.currentId.reset();
    else
        next.currentId = id;
    return next;
}

bool ScriptProps::hasLabel(const QString &label) const
{
    return std::ranges::find(scripts, label, &Script::label) != scripts.end();
}

constexpr record::Field kScriptPropsFields[] = {
    TAVRIX_FIELD(ScriptProps, currentId, "currentId"),
    TAVRIX_FIELD(ScriptProps, scripts, "scripts"),
};
constexpr record::Table kScriptPropsTable{"ScriptProps", kScriptPropsFields};

TAVRIX_RECORD_DEFINE(ScriptProps, kScriptPropsTable)
