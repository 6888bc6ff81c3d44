#pragma once

#include "l10n/app_localizations.h"
#include "views/core_settings/settings_rows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Small pieces the page tables are built from.
namespace row_access {

// A whole integer as typed, nothing for any other text.
inline std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The check of a text row: only an empty text is refused.
inline QString checkText(const QString &labelKey, const QString &text)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    return text.isEmpty() ? texts.emptyTip(texts.messageForKey(labelKey)) : QString();
}

// The check of an integer row: empty, then not a whole integer; no range.
inline QString checkInteger(const QString &label, const QString &text)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (text.isEmpty())
        return texts.emptyTip(label);
    return parseInteger(text) ? QString() : texts.numberTip(label);
}

inline QVariantList textOptions(const QStringList &values)
{
    QVariantList options;
    for (const QString &value : values)
        options << value;
    return options;
}

// An ordered map of texts as [[key, value], ...] and back.
template <typename Map> QVariantList entriesOf(const Map &map)
{
    QVariantList entries;
    for (const auto &[key, value] : map)
        entries << QVariant(QVariantList{key, value});
    return entries;
}

template <typename Map> Map mapOf(const QVariantList &entries)
{
    Map map;
    for (const QVariant &entry : entries) {
        const QVariantList pair = entry.toList();
        if (pair.size() == 2)
            map.insert(pair[0].toString(), pair[1].toString());
    }
    return map;
}

template <typename E> QString nameOf(E value)
{
    const std::string_view name = enumName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace row_access
