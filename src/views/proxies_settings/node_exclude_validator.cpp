/*
 * Turns the outcome of the core's pattern check into a text for the user, both for an input field
 * and for code that needs a yes or no.
 */
#include "views/proxies_settings/node_exclude_validator.h"

#include "core_config/core_pattern.h"
#include "l10n/app_localizations.h"

NodeExcludeValidator::NodeExcludeValidator(QObject *parent)
    : InputValidator(parent)
{
}

std::optional<QString> NodeExcludeValidator::validateRegex(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> error = CorePattern::error(text->trimmed());
    if (!error)
        return std::nullopt;
    const QString format = appLocalizations().formatError();
    // Without a message from the engine the general text stands alone, with no colon after it.
    return error->isEmpty() ? format : format + QStringLiteral(": ") + *error;
}

QString NodeExcludeValidator::validate(const QString &text) const
{
    return validateRegex(text).value_or(QString());
}
