/*
 * Joins the parts of a locale into its name or into a labelled description.
 */
#include "l10n/app_locale.h"

QString AppLocale::name() const
{
    QString text = languageCode;
    if (!scriptCode.isEmpty())
        text += u'_' + scriptCode;
    // An absent and an empty country give the same name, "en" in both cases.
    if (countryCode && !countryCode->isEmpty())
        text += u'_' + *countryCode;
    return text;
}

QString AppLocale::toString() const
{
    return QStringLiteral("AppLocale(languageCode: %1, scriptCode: %2, countryCode: %3)")
        .arg(languageCode, scriptCode, countryCode.value_or(QStringLiteral("null")));
}
