/*
 * Converts between the nested lists QML uses and the key-value entries of the base model, which
 * holds the only copy of the map. Each edit builds a new map from those entries and emits it as a
 * list of pairs; the rows change once the owner sets the list again.
 */
#include "widgets/inputs/map_input_model.h"

#include "widgets/widgets_log.h"

#include <QJSValue>

MapInputModel::MapInputModel(QObject *parent)
    : InputRowsModel(parent)
{
}

QVariantList MapInputModel::toList(const InputEdits::Entries &entries)
{
    QVariantList list;
    list.reserve(entries.size());
    // The QVariant wrapper makes each pair one element. Appending the bare list would join its
    // items on, turning [[a, 1], [b, 2]] into [a, 1, b, 2].
    for (const auto &[key, value] : entries)
        list.append(QVariant(QVariantList{key, value}));
    return list;
}

InputEdits::Entries MapInputModel::fromList(const QVariantList &list)
{
    InputEdits::Entries entries;
    entries.reserve(list.size());
    for (const QVariant &item : list) {
        // A pair from QML arrives as a JS array.
        const QVariantList pair = item.canConvert<QJSValue>()
                                      ? item.value<QJSValue>().toVariant().toList()
                                      : item.toList();
        // An item of the wrong length is left out and the rest are still read.
        if (pair.size() != 2) {
            qCWarning(lcWidgets) << "map editor: skipped an entry that is not a key-value pair";
            continue;
        }
        entries.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    // Merged on the way in, so the stored entries hold each key once, with its last value.
    return InputEdits::asMap(entries);
}

QVariantList MapInputModel::entryList() const
{
    return toList(entries());
}

void MapInputModel::setEntryList(const QVariantList &list)
{
    const InputEdits::Entries next = fromList(list);
    // Must come before setEntries, because entries() refers to the stored list that the call
    // replaces. Comparing the merged form means that a list differing only in overridden
    // duplicates sends no signal.
    const bool differs = next != entries();
    setEntries(next);
    if (differs)
        emit entriesChanged();
}

bool MapInputModel::accepts(const QString &key, const QVariant &editingKey) const
{
    const std::optional<QString> editing = editingKey.isValid() && !editingKey.isNull()
                                               ? std::optional(editingKey.toString())
                                               : std::nullopt;
    return InputEdits::mapAccepts(entries(), key, editing);
}

void MapInputModel::add(const QString &key, const QString &value)
{
    emit changed(toList(InputEdits::mapWith(entries(), std::nullopt, {key, value})));
}

void MapInputModel::edit(const QString &editingKey, const QString &key, const QString &value)
{
    emit changed(toList(InputEdits::mapWith(entries(), editingKey, {key, value})));
}

void MapInputModel::remove(const QString &key, const QString &value)
{
    // Key and value must both match, so a pair whose value has changed since removes nothing; the
    // list is emitted all the same.
    emit changed(toList(InputEdits::mapWithout(entries(), {key, value})));
}

void MapInputModel::handBack(const InputEdits::Entries &entries)
{
    emit changed(toList(entries));
}
