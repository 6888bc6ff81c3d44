#pragma once

#include "cells/value_cell.h"
#include "l10n/app_localizations.h"
#include "views/core_settings/settings_rows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <type_traits>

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

// A switch row over the override flag `cell`.
inline SettingsRows::Row overrideRow(QString id, QString title, QString subtitleKey,
                                     ValueCell<bool> *cell)
{
    SettingsRows::Row row{.id = std::move(id),
                          .kind = SettingsRows::Switch,
                          .title = std::move(title),
                          .subtitleKey = std::move(subtitleKey)};
    row.value = [cell] { return QVariant(cell->value()); };
    row.write = [cell](const QVariant &value) { cell->setValue(value.toBool()); };
    return row;
}

// `row` made the editor of one field of the record `cell` holds. `field` reaches that field in
// a record, read-only or to change (`[](auto &r) -> auto & { return r.a.b; }`). The field's
// type sets the row's kind: a flag makes a switch, a text a text row (shown as its second
// line, refused when empty), a whole number an integer row (shown as its second line, only
// whole numbers written) and a list a list row. A write replaces the record by a copy with
// only that field changed.
template <typename Record, typename Field>
SettingsRows::Row fieldRow(SettingsRows::Row row, ValueCell<Record> *cell, Field field)
{
    using Value = std::remove_cvref_t<std::invoke_result_t<Field &, Record &>>;
    const auto store = [cell, field](const Value &value) {
        cell->update([&](Record record) {
            field(record) = value;
            return record;
        });
    };
    if constexpr (std::is_same_v<Value, int>) {
        row.kind = SettingsRows::Integer;
        row.value = [cell, field] { return QVariant(QString::number(field(cell->value()))); };
        row.subtitle = [cell, field] { return QString::number(field(cell->value())); };
        row.check = [title = row.title](const QString &text) {
            return checkInteger(AppLocalizations::instance().messageForKey(title), text);
        };
        row.write = [store](const QVariant &value) {
            if (const std::optional<int> number = parseInteger(value.toString()))
                store(*number);
        };
        return row;
    } else {
        static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, QString> ||
                          std::is_same_v<Value, QStringList>,
                      "a field row edits a flag, a text, a whole number or a list of texts");
        if constexpr (std::is_same_v<Value, bool>)
            row.kind = SettingsRows::Switch;
        else if constexpr (std::is_same_v<Value, QString>)
            row.kind = SettingsRows::Text;
        else
            row.kind = SettingsRows::List;
        row.value = [cell, field] { return QVariant::fromValue(field(cell->value())); };
        row.write = [store](const QVariant &value) { store(value.value<Value>()); };
        if constexpr (std::is_same_v<Value, QString>) {
            row.subtitle = [cell, field] { return field(cell->value()); };
            row.check = [title = row.title](const QString &text) { return checkText(title, text); };
        }
        return row;
    }
}

template <typename E> QString nameOf(E value)
{
    const std::string_view name = enumName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace row_access
