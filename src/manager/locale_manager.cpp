/*
 * Listens to the application settings and loads a catalogue only when the language differs from
 * the last one loaded.
 */
#include "manager/locale_manager.h"

#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"

LocaleManager::LocaleManager(ConfigCells &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_loadedLocale(config.appSetting()->value().locale.value_or(QString()))
{
    connect(config.appSetting(), &StateCell::valueChanged, this, &LocaleManager::follow);
}

void LocaleManager::follow()
{
    const QString locale = m_config.appSetting()->value().locale.value_or(QString());
    // The cell announces a change of any setting, so most calls may end here; an unset language
    // and an empty one compare equal.
    if (locale == m_loadedLocale)
        return;
    m_loadedLocale = locale;
    AppLocalizations::load(LocaleResolver::localeForSetting(
        locale.isEmpty() ? std::nullopt : std::optional<QString>(locale)));
}
