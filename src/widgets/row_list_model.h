#pragma once

#include <QAbstractListModel>
#include <QHash>

#include <cstddef>
#include <utility>
#include <vector>

// A list model over a vector of rows that takes a whole new list and tells its views only
// what changed (rows removed, inserted or changed), never a reset, so a view keeps its
// position and its delegates while the list streams in.
template <typename Row> class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    const std::vector<Row> &rows() const { return m_rows; }

protected:
    // Rows are matched by a key unique in each list (an id). Rows whose key is gone are
    // removed, new keys inserted where they stand and kept rows changed when `same` says so.
    // Kept rows that changed their order fall back to replacing every row.
    template <typename KeyOf, typename Same>
    void syncByKey(std::vector<Row> next, KeyOf keyOf, Same same)
    {
        using Key = std::decay_t<decltype(keyOf(next.front()))>;
        QHash<Key, int> nextIndex;
        nextIndex.reserve(static_cast<qsizetype>(next.size()));
        for (std::size_t i = 0; i < next.size(); ++i)
            nextIndex.insert(keyOf(next[i]), static_cast<int>(i));

        // Removals, last run first so the earlier row numbers stay right.
        for (int end = rowCount() - 1; end >= 0;) {
            if (nextIndex.contains(keyOf(m_rows[static_cast<std::size_t>(end)]))) {
                --end;
                continue;
            }
            int begin = end;
            while (begin > 0 &&
                   !nextIndex.contains(keyOf(m_rows[static_cast<std::size_t>(begin - 1)])))
                --begin;
            removeRange(begin, end - begin + 1);
            end = begin - 1;
        }
        int last = -1;
        for (const Row &row : m_rows) {
            const int at = nextIndex.value(keyOf(row));
            if (at < last) {
                replaceAll(std::move(next));
                return;
            }
            last = at;
        }

        std::size_t i = 0;
        for (std::size_t j = 0; j < next.size();) {
            if (i < m_rows.size() && keyOf(m_rows[i]) == keyOf(next[j])) {
                if (!same(m_rows[i], next[j])) {
                    m_rows[i] = std::move(next[j]);
                    const QModelIndex changed = index(static_cast<int>(i));
                    emit dataChanged(changed, changed);
                }
                ++i;
                ++j;
                continue;
            }
            // A run of new rows before the next kept one.
            std::size_t runEnd = j;
            while (runEnd < next.size() &&
                   (i >= m_rows.size() || keyOf(m_rows[i]) != keyOf(next[runEnd])))
                ++runEnd;
            insertRange(static_cast<int>(i), next, j, runEnd);
            i += runEnd - j;
            j = runEnd;
        }
    }

    // A list that only grows at its end and loses its oldest rows at its start (a bounded
    // log): the rows that slid out are removed and the new ones appended. Anything else
    // replaces every row.
    void syncSliding(std::vector<Row> next)
    {
        const std::size_t size = m_rows.size();
        for (std::size_t k = 0; k <= size; ++k) {
            const std::size_t overlap = size - k;
            if (overlap > next.size())
                continue;
            bool matches = true;
            for (std::size_t i = 0; i < overlap && matches; ++i)
                matches = m_rows[k + i] == next[i];
            if (!matches)
                continue;
            if (overlap == 0 && size > 0 && !next.empty())
                break; // nothing in common
            if (k > 0)
                removeRange(0, static_cast<int>(k));
            if (next.size() > overlap)
                insertRange(rowCount(), next, overlap, next.size());
            return;
        }
        replaceAll(std::move(next));
    }

    void replaceAll(std::vector<Row> next)
    {
        if (!m_rows.empty())
            removeRange(0, rowCount());
        if (!next.empty())
            insertRange(0, next, 0, next.size());
    }

    // Tells the views that every row's data changed (for texts that depend on the time).
    void touchAll(const QList<int> &roles = {})
    {
        if (!m_rows.empty())
            emit dataChanged(index(0), index(rowCount() - 1), roles);
    }

    std::vector<Row> m_rows;

private:
    void removeRange(int first, int count)
    {
        beginRemoveRows({}, first, first + count - 1);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
        endRemoveRows();
    }

    void insertRange(int at, std::vector<Row> &source, std::size_t from, std::size_t to)
    {
        beginInsertRows({}, at, at + static_cast<int>(to - from) - 1);
        m_rows.insert(m_rows.begin() + at, std::make_move_iterator(source.begin() + from),
                      std::make_move_iterator(source.begin() + to));
        endInsertRows();
    }
};
