/*
 * Leaves the name check to the scripts model and reports no error while none is set.
 */
#include "views/scripts/script_name_validator.h"

#include "views/scripts/scripts_model.h"

ScriptNameValidator::ScriptNameValidator(QObject *parent)
    : InputValidator(parent)
{
}

QString ScriptNameValidator::validate(const QString &text) const
{
    return m_model ? m_model->nameError(text, m_scriptId) : QString();
}
