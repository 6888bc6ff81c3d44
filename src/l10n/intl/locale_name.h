#pragma once

#include <QString>

#include <functional>
#include <optional>

// Operations on locale names ("en", "zh_CN", "zh-tc", "zh_Hant_TW"). They work on the text
// alone: names such as zh_TC name a catalogue, not a region, and must not be reinterpreted.
class LocaleName {
public:
    // "zh-tc" -> "zh_TC", "en-gb" -> "en_GB"; names of four characters or fewer and names
    // without "-" or "_" as their third or fourth character are unchanged.
    static QString canonicalized(const QString &name);

    // The language part: "en_US" -> "en", "EN" -> "en"; "english" is unchanged.
    static QString languagePart(const QString &name);

    // The first of name, its canonical form and its language part for which exists() is
    // true; none when no candidate exists.
    static std::optional<QString> resolve(const QString &name,
                                          const std::function<bool(const QString &)> &exists);

private:
    static qsizetype separatorIndex(const QString &name);
};
