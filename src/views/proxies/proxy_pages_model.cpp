/*
 * Keeps a list of page names that grows through visit() and shrinks only in dropGone(). Both
 * keepOnly() and setShown() end there, since a page may go when the tabs change or when it stops
 * being the one in view.
 */
#include "views/proxies/proxy_pages_model.h"

ProxyPagesModel::ProxyPagesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProxyPagesModel::visit(const QString &name)
{
    if (name.isEmpty() || m_names.contains(name))
        return;
    const int row = static_cast<int>(m_names.size());
    beginInsertRows({}, row, row);
    m_names << name;
    endInsertRows();
}

void ProxyPagesModel::keepOnly(const QStringList &tabs)
{
    m_tabs = QSet<QString>(tabs.cbegin(), tabs.cend());
    dropGone();
}

void ProxyPagesModel::setShown(const QString &name)
{
    if (m_shown == name)
        return;
    m_shown = name;
    emit shownChanged();
    // A page kept only because it was in view can go now; m_shown is already the new name, so that
    // page is spared instead.
    dropGone();
}

void ProxyPagesModel::dropGone()
{
    if (!m_tabs)
        return;
    // Going from the last row up, a removal does not shift the rows still to be checked.
    for (int row = static_cast<int>(m_names.size()) - 1; row >= 0; --row) {
        const QString &name = m_names.at(row);
        if (m_tabs->contains(name) || name == m_shown)
            continue;
        beginRemoveRows({}, row, row);
        m_names.removeAt(row);
        endRemoveRows();
    }
}

int ProxyPagesModel::indexOf(const QString &name) const
{
    return static_cast<int>(m_names.indexOf(name));
}

int ProxyPagesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant ProxyPagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != NameRole)
        return {};
    return m_names.at(index.row());
}

QHash<int, QByteArray> ProxyPagesModel::roleNames() const
{
    return {{NameRole, "name"}};
}
