#pragma once

#include "l10n/app_locale.h"

#include <QString>

#include <array>
#include <optional>

// Which of the three interface languages to use: the stored language setting when there is
// one, otherwise the operating system's preferred locale mapped onto the supported ones.
class LocaleResolver {
public:
    // en, zh_CN and zh_TC, in the order the application offers them.
    static const std::array<AppLocale, 3> &supportedLocales();

    // The stored setting split at "_": language; language and country; or language, script
    // and country. None for no setting and for any other number of parts.
    static std::optional<AppLocale> localeForString(const std::optional<QString> &setting);

    // The locale for the language setting: localeForString of it, or systemLocale() when
    // there is no setting (or it cannot be read).
    static AppLocale localeForSetting(const std::optional<QString> &setting);

    // The supported locale for the operating system's preferred locale.
    static AppLocale systemLocale();

    // Maps a system locale onto a supported one: English stays English, every other
    // language but Chinese gets Simplified Chinese; Chinese of Taiwan, Hong Kong or Macau,
    // or in the Traditional script, gets Traditional Chinese.
    static AppLocale systemLocaleFor(const AppLocale &system);

    // Reads a platform locale tag ("zh-Hant-TW", "en_GB.UTF-8", "zh-HK") into its parts.
    static AppLocale parseSystemTag(const QString &tag);
};
