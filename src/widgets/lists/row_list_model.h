#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <cstddef>
#include <type_traits>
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
    // Which of a row's roles changed: bit i stands for the role Qt::UserRole + 1 + i.
    using RoleMask = quint64;
    static constexpr RoleMask roleBit(int role) { return RoleMask(1) << (role - Qt::UserRole - 1); }

    // Rows are matched by a key unique in each list (an id). Rows whose key is gone are
    // removed, new keys inserted where they stand, and kept rows take the new value;
    // `changedRoles(old, next)` says which roles the views must read again (0 when none), and
    // neighbouring rows with the same changed roles are told in one range. Kept rows that
    // changed their order fall back to replacing every row.
    template <typename KeyOf, typename ChangedRoles>
    void syncByKey(std::vector<Row> next, KeyOf keyOf, ChangedRoles changedRoles)
    {
        using Key = std::decay_t<decltype(keyOf(next.front()))>;
        QHash<Key, int> nextIndex;
        nextIndex.reserve(static_cast<qsizetype>(next.size()));
        for (std::size_t i = 0; i < next.size(); ++i)
            nextIndex.insert(keyOf(next[i]), static_cast<int>(i));

        // Removals, last run first so the earlier row numbers stay right; a kept row whose
        // place in the new list comes before an earlier kept row's means a new order.
        bool reordered = false;
        int laterAt = static_cast<int>(next.size());
        for (int end = rowCount() - 1; end >= 0;) {
            const auto found = nextIndex.constFind(keyOf(m_rows[static_cast<std::size_t>(end)]));
            if (found != nextIndex.cend()) {
                reordered = reordered || *found > laterAt;
                laterAt = *found;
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
        if (reordered) {
            replaceAll(std::move(next));
            return;
        }

        ChangedRun run;
        std::size_t i = 0;
        for (std::size_t j = 0; j < next.size();) {
            if (i < m_rows.size() && keyOf(m_rows[i]) == keyOf(next[j])) {
                const RoleMask roles = changedRoles(m_rows[i], next[j]);
                // The new value is taken even when nothing shown changed, so the row always
                // holds the newest record.
                m_rows[i] = std::move(next[j]);
                if (roles != 0)
                    run.add(*this, static_cast<int>(i), roles);
                ++i;
                ++j;
                continue;
            }
            // A run of new rows before the next kept one.
            run.flush(*this);
            std::size_t runEnd = j;
            while (runEnd < next.size() &&
                   (i >= m_rows.size() || keyOf(m_rows[i]) != keyOf(next[runEnd])))
                ++runEnd;
            insertRange(static_cast<int>(i), next, j, runEnd);
            i += runEnd - j;
            j = runEnd;
        }
        run.flush(*this);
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
    // Neighbouring changed rows with the same roles, told as one range.
    struct ChangedRun {
        int first = -1;
        int last = -1;
        RoleMask roles = 0;

        void add(RowListModel &model, int row, RoleMask rowRoles)
        {
            if (first >= 0 && row == last + 1 && rowRoles == roles) {
                last = row;
                return;
            }
            flush(model);
            first = last = row;
            roles = rowRoles;
        }
        void flush(RowListModel &model)
        {
            if (first < 0)
                return;
            emit model.dataChanged(model.index(first), model.index(last), rolesOf(roles));
            first = last = -1;
        }
    };

    static QList<int> rolesOf(RoleMask mask)
    {
        QList<int> roles;
        for (int bit = 0; mask != 0; ++bit, mask >>= 1) {
            if (mask & 1)
                roles << Qt::UserRole + 1 + bit;
        }
        return roles;
    }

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
