/*
 * Adapts a plain string list to the key-value rows of the base model, with each text as a key. The
 * edit calls leave the stored items alone and emit the proposed list; the rows change once the
 * owner sets the items.
 */
#include "widgets/inputs/list_input_model.h"

namespace {
// The value stays empty, so only the texts tell rows apart.
InputEdits::Entries asEntries(const QStringList &items)
{
    InputEdits::Entries entries;
    entries.reserve(items.size());
    for (const QString &item : items)
        entries.append({item, QString()});
    return entries;
}

// Undefined and null from QML both mean that no item is being edited.
std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}
} // namespace

ListInputModel::ListInputModel(QObject *parent)
    : InputRowsModel(parent)
{
}

void ListInputModel::setItems(const QStringList &items)
{
    // Compared before the assignment; the signal follows last, so its receivers find items and
    // rows already updated.
    const bool differs = items != m_items;
    m_items = items;
    setEntries(asEntries(items));
    if (differs)
        emit itemsChanged();
}

bool ListInputModel::accepts(const QString &text, const QVariant &editing) const
{
    return InputEdits::listAccepts(m_items, text, optionalText(editing));
}

void ListInputModel::add(const QString &text)
{
    emit changed(InputEdits::listWith(m_items, std::nullopt, text));
}

void ListInputModel::edit(const QString &item, const QString &text)
{
    emit changed(InputEdits::listWith(m_items, item, text));
}

void ListInputModel::remove(const QString &item)
{
    emit changed(InputEdits::listWithout(m_items, item));
}

void ListInputModel::handBack(const InputEdits::Entries &entries)
{
    QStringList items;
    items.reserve(entries.size());
    for (const auto &entry : entries)
        items.append(entry.first);
    emit changed(items);
}
