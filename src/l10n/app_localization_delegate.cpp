/*
 * Answers support queries by language alone and hands loading on to AppLocalizations.
 */
#include "l10n/app_localization_delegate.h"

#include "l10n/locale_resolver.h"

#include <algorithm>

bool AppLocalizationDelegate::isSupported(const AppLocale &locale) const
{
    const auto &supported = LocaleResolver::supportedLocales();
    return std::any_of(supported.begin(), supported.end(), [&](const AppLocale &candidate) {
        // Script and country are ignored, so a locale passes even when its country is in no
        // supported entry.
        return candidate.languageCode == locale.languageCode;
    });
}

AppLocalizations &AppLocalizationDelegate::load(const AppLocale &locale) const
{
    return AppLocalizations::load(locale);
}
