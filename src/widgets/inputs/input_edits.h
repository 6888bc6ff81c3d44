#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

// The edits of the list and map editors as plain functions: each takes the entries as they
// are and gives the whole new list, leaving its input alone.
namespace InputEdits {

using Entry = std::pair<QString, QString>;
using Entries = QList<Entry>;

// Moves the entry at `oldIndex` to `newIndex`, the new index counted in the list before the
// entry is taken out (so moving the first of three to the end is newIndex 3). An old index
// outside the list changes nothing; a new index outside it goes to the nearer end.
template <typename T> QList<T> reordered(QList<T> list, qsizetype oldIndex, qsizetype newIndex)
{
    if (oldIndex < 0 || oldIndex >= list.size())
        return list;
    newIndex = std::clamp<qsizetype>(newIndex, 0, list.size());
    T moved = list.takeAt(oldIndex);
    list.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, std::move(moved));
    return list;
}

// Whether `text` may be entered: no entry equals it, or it is the entry being edited.
bool listAccepts(const QStringList &items, const QString &text,
                 const std::optional<QString> &editing);
// Adds `text` at the end (`editing` empty), or puts it in the place of the first entry equal
// to `editing`; an edited entry that is no longer there is added at the end.
QStringList listWith(QStringList items, const std::optional<QString> &editing, const QString &text);
// Takes out the first entry equal to `item`, if there is one.
QStringList listWithout(QStringList items, const QString &item);

// A map's entries from `entries` in order: a key given twice keeps its first place and its
// last value.
Entries asMap(const Entries &entries);
// Whether `key` may be entered: no entry has it, or it is the key of the entry being edited.
bool mapAccepts(const Entries &entries, const QString &key,
                const std::optional<QString> &editingKey);
// Adds `entry` at the end (`editingKey` empty), or puts it in the place of the entry whose key
// is `editingKey`, so an edited entry keeps its place also when its key changes; an edited
// entry that is no longer there is added at the end.
Entries mapWith(const Entries &entries, const std::optional<QString> &editingKey,
                const Entry &entry);
// Takes out the first entry whose key and value both equal `entry`'s, if there is one.
Entries mapWithout(const Entries &entries, const Entry &entry);

} // namespace InputEdits
