#pragma once

#include <QString>

#include <optional>

// A locale as the application names it: language, optional script, optional country.
// Kept apart from QLocale because the Traditional Chinese catalogue is named zh_TC, with
// "TC" being no region that QLocale knows (it would turn the name into zh_CN).
struct AppLocale {
    QString languageCode;
    QString scriptCode;                 // empty when there is none
    std::optional<QString> countryCode; // none when absent; may be present and empty

    bool operator==(const AppLocale &) const = default;

    // The text form: language, then script and country where present, each after "_"
    // ("en", "zh_CN", "zh_TC", "zh_Hant_TW").
    QString name() const;
    QString toString() const;
};
