/*
 * Chooses the interface locale. A stored setting is only split into its parts and is not checked
 * against the supported list; without a readable one, the system's preferred tag goes through
 * parseSystemTag() and then systemLocaleFor(), which always ends in one of the three supported
 * locales.
 */
#include "l10n/locale_resolver.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

const std::array<AppLocale, 3> &LocaleResolver::supportedLocales()
{
    // systemLocaleFor() picks by position: index 1 has to stay Simplified and index 2 Traditional
    // Chinese.
    static const std::array<AppLocale, 3> locales = {
        AppLocale{QStringLiteral("en"), {}, std::nullopt},
        AppLocale{QStringLiteral("zh"), {}, QStringLiteral("CN")},
        AppLocale{QStringLiteral("zh"), {}, QStringLiteral("TC")},
    };
    return locales;
}

std::optional<AppLocale> LocaleResolver::localeForString(const std::optional<QString> &setting)
{
    if (!setting)
        return std::nullopt;
    const auto parts = setting->split(u'_');
    switch (parts.size()) {
    case 1:
        return AppLocale{parts[0], {}, std::nullopt};
    case 2:
        return AppLocale{parts[0], {}, parts[1]};
    case 3:
        // The middle part is the script: "zh_Hant_TW" gives language zh, script Hant, country TW.
        return AppLocale{parts[0], parts[1], parts[2]};
    default:
        return std::nullopt;
    }
}

AppLocale LocaleResolver::localeForSetting(const std::optional<QString> &setting)
{
    if (const auto locale = localeForString(setting))
        return *locale;
    return systemLocale();
}

AppLocale LocaleResolver::systemLocale()
{
    const auto system = QLocale::system();
    const auto preferred = system.uiLanguages();
    // The first interface language wins; the locale's name stands in when the system lists none.
    return systemLocaleFor(parseSystemTag(preferred.isEmpty() ? system.name() : preferred.first()));
}

AppLocale LocaleResolver::systemLocaleFor(const AppLocale &system)
{
    const auto &locales = supportedLocales();
    const auto language = system.languageCode.toLower();
    if (language != u"zh") {
        for (const auto &locale : locales) {
            if (locale.languageCode == language)
                return locale;
        }
        return locales[1];
    }
    // The country is tested before the script, so "zh-Hans-HK" gets zh_TC as well, while "zh-Hant"
    // without a country gets there through its script.
    const auto country = system.countryCode.value_or(QString()).toUpper();
    if (country == u"TW" || country == u"HK" || country == u"MO")
        return locales[2];
    if (system.scriptCode.toLower() == u"hant")
        return locales[2];
    return locales[1];
}

AppLocale LocaleResolver::parseSystemTag(const QString &tag)
{
    // POSIX names carry an encoding and a modifier: zh_TW.UTF-8@latin
    auto core = tag.section(u'.', 0, 0).section(u'@', 0, 0);
    const auto parts = core.split(QRegularExpression(QStringLiteral("[-_]")));
    AppLocale locale{parts.value(0), {}, std::nullopt};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const auto &part = parts[i];
        const bool letters =
            std::all_of(part.begin(), part.end(), [](QChar c) { return c.isLetter(); });
        const bool digits =
            std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
        // Parts are told apart by their shape, and the first of each kind counts. In "zh-Hant-TW",
        // Hant has four letters and becomes the script, TW has two and becomes the country. A
        // script after the country, or a part of another shape, is passed over.
        if (part.size() == 4 && letters && locale.scriptCode.isEmpty() && !locale.countryCode)
            locale.scriptCode = part;
        else if (((part.size() == 2 && letters) || (part.size() == 3 && digits)) &&
                 !locale.countryCode)
            locale.countryCode = part;
    }
    return locale;
}
