/*
 * Checks the texts typed into the settings dialogs and returns the message to show, or an empty
 * string when the text is accepted. Most validators test for an empty text first, so that it gets
 * a message of its own. The number checks share parseWholeNumber(), which the ports form uses as
 * well.
 */
#include "views/settings/settings_validators.h"

#include "common/base/string_extension.h"
#include "common/net/network_matcher.h"
#include "l10n/app_localizations.h"
#include "models/int_text.h"

#include <limits>

// Sets no range beyond that of int, so a caller that needs tighter limits must add them.
std::optional<int> parseWholeNumber(const QString &text)
{
    const std::optional<std::int64_t> value = parseIntText(text);
    // The text is parsed as 64 bits and then narrowed: 3000000000 parses but exceeds 2147483647,
    // so it is refused instead of wrapping to another number.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

QString KeepAliveValidator::validate(const QString &text) const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (text.isEmpty())
        return texts.emptyTip(texts.interval());
    if (!parseWholeNumber(text))
        return texts.numberTip(texts.interval());
    return {};
}

QString TestUrlValidator::validate(const QString &text) const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (text.isEmpty())
        return texts.emptyTip(texts.testUrl());
    if (!StringExtension::isUrl(text))
        return texts.urlTip(texts.testUrl());
    return {};
}

QString SecretValidator::validate(const QString &text) const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    return text.isEmpty() ? texts.emptyTip(texts.controlSecret()) : QString();
}

QString IntervalValidator::validate(const QString &text) const
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (text.isEmpty())
        return texts.profileAutoUpdateIntervalNullValidationDesc();
    const std::optional<int> hours = parseWholeNumber(text);
    // At least one hour is required: 0 is refused, 1 is accepted.
    if (!hours || *hours < 1)
        return texts.profileAutoUpdateIntervalInvalidValidationDesc();
    return {};
}

QString NetworkMatchValidator::validate(const QString &text) const
{
    // Unlike the other fields, this one may be left empty.
    if (text.isEmpty())
        return {};
    const AppLocalizations &texts = AppLocalizations::instance();
    return NetworkMatcher::getValidationError(text, texts.invalidIpFormat(), texts.tooManyRules())
        .value_or(QString());
}
