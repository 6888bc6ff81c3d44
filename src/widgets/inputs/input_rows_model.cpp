/*
 * Keeps two lists: the owner's entries and the rows on show, which differ while a drag is
 * previewed. Edits go out through handBack and come back through setEntries, and showRows then
 * turns the rows into the target step by step, announcing each step to the views. A drag runs as
 * previewMove calls ended by commitMove or cancelMove.
 */
#include "widgets/inputs/input_rows_model.h"

#include <QHash>

InputRowsModel::InputRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int InputRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InputRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case KeyRole:
        return row.first;
    case ValueRole:
        return row.second;
    default:
        return {};
    }
}

QHash<int, QByteArray> InputRowsModel::roleNames() const
{
    return {{KeyRole, "key"}, {ValueRole, "value"}};
}

void InputRowsModel::reorder(int oldIndex, int newIndex)
{
    handBack(InputEdits::reordered(m_entries, oldIndex, newIndex));
}

void InputRowsModel::previewMove(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size() || from == to)
        return;
    if (m_dragFrom < 0) {
        m_dragFrom = from;
    } else if (from != m_dragAt) {
        return; // not the dragged row
    }
    // beginMoveRows counts the destination before the row is taken out, while QList::move wants
    // the final index: moving row 0 to 2 passes 3 here.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_rows.move(from, to);
    endMoveRows();
    m_dragAt = to;
}

void InputRowsModel::commitMove()
{
    const int from = m_dragFrom;
    const int at = m_dragAt;
    // The drag is ended first because handing back may make the owner call setEntries at once,
    // which must not take the drag as still running. A row dragged from 0 to 2 is handed on as
    // reorder(0, 3).
    m_dragFrom = m_dragAt = -1;
    if (from >= 0 && at >= 0 && from != at)
        reorder(from, at > from ? at + 1 : at);
    // Whatever the owner did with the new order, show its entries.
    showRows(m_entries);
}

void InputRowsModel::cancelMove()
{
    m_dragFrom = m_dragAt = -1;
    showRows(m_entries);
}

void InputRowsModel::setEntries(const InputEdits::Entries &entries)
{
    if (m_dragFrom >= 0 && entries == m_entries)
        return; // keep the preview of the running drag
    m_dragFrom = m_dragAt = -1;
    m_entries = entries;
    showRows(entries);
}

// The keys a, b, a give (a,0), (b,0), (a,1): a new key starts at 0 in the hash, and the count
// rises after it is used.
QList<InputRowsModel::Identity> InputRowsModel::identities(const InputEdits::Entries &entries)
{
    QList<Identity> ids;
    ids.reserve(entries.size());
    QHash<QString, int> seen;
    for (const auto &entry : entries)
        ids.append({entry.first, seen[entry.first]++});
    return ids;
}

void InputRowsModel::showRows(const InputEdits::Entries &target)
{
    const qsizetype before = m_rows.size();
    const QList<Identity> wanted = identities(target);
    // Row i is settled once it holds target entry i; what is past the target at the end goes.
    for (qsizetype i = 0; i < target.size(); ++i) {
        // Worked out anew for each entry, since the step before may have shifted rows. The search
        // starts at `i` because the rows above are settled.
        const QList<Identity> shown = identities(m_rows);
        const qsizetype at = shown.indexOf(wanted.at(i), i);
        if (at == i) {
            if (m_rows.at(i).second != target.at(i).second) {
                m_rows[i].second = target.at(i).second;
                emit dataChanged(index(int(i)), index(int(i)), {ValueRole});
            }
        } else if (at > i) {
            // A row moves only upwards here, so the destination needs no adjustment.
            beginMoveRows({}, int(at), int(at), {}, int(i));
            m_rows.move(at, i);
            endMoveRows();
            if (m_rows.at(i).second != target.at(i).second) {
                m_rows[i].second = target.at(i).second;
                emit dataChanged(index(int(i)), index(int(i)), {ValueRole});
            }
        } else if (i < m_rows.size() && !wanted.contains(shown.at(i))) {
            // An entry that goes where one comes: the row changes in place.
            m_rows[i] = target.at(i);
            emit dataChanged(index(int(i)), index(int(i)), {KeyRole, ValueRole, Qt::DisplayRole});
        } else {
            // The row now at `i` is wanted further down, or there is none. For rows a, b and
            // target a, c, b this inserts c and leaves b alone, whereas target a, c would change b
            // in place.
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, target.at(i));
            endInsertRows();
        }
    }
    if (m_rows.size() > target.size()) {
        beginRemoveRows({}, int(target.size()), int(m_rows.size() - 1));
        m_rows.resize(target.size());
        endRemoveRows();
    }
    // Sent once at the end, so a balanced insertion and removal stays silent.
    if (m_rows.size() != before)
        emit countChanged();
}
