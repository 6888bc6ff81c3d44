/*
 * Holds the tab rows and answers by role, by row and by name. setRows() brings in a new list and
 * rebuilds the name index after it, which indexOf() and setCurrent() rely on. The current tab is
 * remembered by name rather than by row, so it survives reordering, and a name with no row yet is
 * marked once its row arrives.
 */
#include "views/proxies/proxy_tabs_model.h"

ProxyTabsModel::ProxyTabsModel(QObject *parent)
    : RowListModel<ProxyTabRow>(parent)
{
}

void ProxyTabsModel::setRows(std::vector<ProxyTabRow> rows)
{
    const int before = rowCount();
    // Rows are matched by name, so the comparison leaves the name out and reports just the roles
    // whose values differ.
    syncByKey(
        std::move(rows), [](const ProxyTabRow &row) { return row.name; },
        [](const ProxyTabRow &before, const ProxyTabRow &after) {
            RoleMask roles = 0;
            // The type feeds two roles, its name and its number, so both are reported.
            if (before.type != after.type)
                roles |= roleBit(TypeRole) | roleBit(GroupTypeRole);
            if (before.selectedName != after.selectedName)
                roles |= roleBit(SelectedNameRole);
            if (before.icon != after.icon)
                roles |= roleBit(IconRole);
            if (before.proxyCount != after.proxyCount)
                roles |= roleBit(ProxyCountRole);
            return roles;
        });
    // Any row may have moved, been added or gone, so the positions are taken afresh from the
    // synced m_rows.
    m_rowOf.clear();
    m_rowOf.reserve(rowCount());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rowOf.insert(m_rows[i].name, static_cast<int>(i));
    // A list with other groups but the same length leaves the count as it was, and no signal is
    // sent.
    if (before != rowCount())
        emit countChanged();
}

void ProxyTabsModel::setCurrent(const QString &name)
{
    if (m_current == name)
        return;
    const int before = indexOf(m_current);
    m_current = name;
    const int after = indexOf(m_current);
    // The mark leaves one row and enters another, so both are repainted; a name that is not shown
    // gives -1 and is passed over.
    for (const int row : {before, after}) {
        if (row >= 0)
            emit dataChanged(index(row), index(row), {CurrentRole});
    }
}

int ProxyTabsModel::indexOf(const QString &name) const
{
    return m_rowOf.value(name, -1);
}

QString ProxyTabsModel::nameAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)].name : QString();
}

void ProxyTabsModel::choose(int row)
{
    if (row >= 0 && row < rowCount())
        emit chosen(m_rows[static_cast<std::size_t>(row)].name);
}

QVariant ProxyTabsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProxyTabRow &row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return row.name;
    case TypeRole:
        return QString::fromLatin1(enumName(row.type).data(),
                                   static_cast<qsizetype>(enumName(row.type).size()));
    case GroupTypeRole:
        return static_cast<int>(row.type);
    case SelectedNameRole:
        return row.selectedName;
    case IconRole:
        return row.icon;
    case ProxyCountRole:
        return row.proxyCount;
    case CurrentRole:
        return row.name == m_current;
    case RowsRole:
        // data() is const, but the receiver needs a pointer through which it can call the
        // non-const choose().
        return QVariant::fromValue(const_cast<ProxyTabsModel *>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> ProxyTabsModel::roleNames() const
{
    return {
        {NameRole, "name"},           {TypeRole, "type"},
        {GroupTypeRole, "groupType"}, {SelectedNameRole, "selectedName"},
        {IconRole, "icon"},           {ProxyCountRole, "proxyCount"},
        {CurrentRole, "current"},     {RowsRole, "rows"},
    };
}
