#pragma once

#include "l10n/app_localizations.h"

// What the interface asks of the localisation layer for a locale: whether it is supported
// and the loading of its texts.
class AppLocalizationDelegate {
public:
    // True for every English and every Chinese locale: only the language is compared.
    bool isSupported(const AppLocale &locale) const;

    // AppLocalizations::load(locale); complete when it returns.
    AppLocalizations &load(const AppLocale &locale) const;

    // A new delegate object alone never causes the texts to be loaded again.
    bool shouldReload(const AppLocalizationDelegate &) const { return false; }
};
