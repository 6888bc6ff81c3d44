#include "views/proxies/proxy_pages_model.h"

#include <QSet>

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
    const QSet<QString> kept(tabs.cbegin(), tabs.cend());
    for (int row = static_cast<int>(m_names.size()) - 1; row >= 0; --row) {
        if (kept.contains(m_names.at(row)))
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
