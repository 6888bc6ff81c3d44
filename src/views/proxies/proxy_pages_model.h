#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The groups of the tab layout whose page has been built: a group joins when its tab is shown
// for the first time and stays, with its page and scroll position, while it is among the tabs.
// Tabs never shown have no page. Role: name.
class ProxyPagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProxyPagesModel comes from ProxiesViewModel.pages")

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    explicit ProxyPagesModel(QObject *parent = nullptr);

    // The tab of `name` is shown: its page is made when it has none.
    void visit(const QString &name);
    // The tabs are now `tabs`: the pages of groups no longer among them go.
    void keepOnly(const QStringList &tabs);
    // The row of a group's page, -1 when it has none.
    Q_INVOKABLE int indexOf(const QString &name) const;
    const QStringList &names() const { return m_names; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_names;
};
