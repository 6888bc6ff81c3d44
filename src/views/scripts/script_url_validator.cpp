/*
 * Passes the typed address to the check in ScriptEditorState and keeps nothing itself.
 */
#include "views/scripts/script_url_validator.h"

#include "views/scripts/script_editor_state.h"

ScriptUrlValidator::ScriptUrlValidator(QObject *parent)
    : InputValidator(parent)
{
}

QString ScriptUrlValidator::validate(const QString &text) const
{
    return ScriptEditorState::urlError(text);
}
