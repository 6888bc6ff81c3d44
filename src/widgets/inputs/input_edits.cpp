/*
 * Computes the lists that result from adding, changing, removing or merging entries. The plain
 * list functions compare whole texts, while the map functions look entries up by key, and those
 * that build a map finish through asMap, so their result holds each key once.
 */
#include "widgets/inputs/input_edits.h"

namespace InputEdits {

bool listAccepts(const QStringList &items, const QString &text,
                 const std::optional<QString> &editing)
{
    return !items.contains(text) || (editing && *editing == text);
}

QStringList listWith(QStringList items, const std::optional<QString> &editing, const QString &text)
{
    // Both a missing `editing` and one no longer in the list give -1 and so append. Editing "x" to
    // "z" in [x, y] gives [z, y].
    const qsizetype at = editing ? items.indexOf(*editing) : -1;
    if (at >= 0)
        items[at] = text;
    else
        items.append(text);
    return items;
}

QStringList listWithout(QStringList items, const QString &item)
{
    items.removeOne(item);
    return items;
}

// Each entry is searched for among those already taken, so order is kept without a hash: (a,1),
// (b,2), (a,3) becomes (a,3), (b,2).
Entries asMap(const Entries &entries)
{
    Entries map;
    map.reserve(entries.size());
    for (const Entry &entry : entries) {
        const auto known = std::find_if(map.begin(), map.end(),
                                        [&](const Entry &e) { return e.first == entry.first; });
        if (known != map.end())
            known->second = entry.second;
        else
            map.append(entry);
    }
    return map;
}

bool mapAccepts(const Entries &entries, const QString &key,
                const std::optional<QString> &editingKey)
{
    if (editingKey && *editingKey == key)
        return true;
    return std::none_of(entries.begin(), entries.end(),
                        [&](const Entry &entry) { return entry.first == key; });
}

Entries mapWith(const Entries &entries, const std::optional<QString> &editingKey,
                const Entry &entry)
{
    Entries next = entries;
    const auto at = editingKey
                        ? std::find_if(next.begin(), next.end(),
                                       [&](const Entry &e) { return e.first == *editingKey; })
                        : next.end();
    if (at != next.end())
        *at = entry;
    else
        next.append(entry);
    // Merging makes adding a known key an overwrite: (a,5) added to (a,1) leaves the single entry
    // (a,5).
    return asMap(next);
}

Entries mapWithout(const Entries &entries, const Entry &entry)
{
    Entries next = entries;
    next.removeOne(entry);
    return asMap(next);
}

} // namespace InputEdits
