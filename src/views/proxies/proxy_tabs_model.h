#pragma once

#include "enum/enums.h"
#include "widgets/lists/row_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One shown group as a tab (and as a choice of the group chooser).
struct ProxyTabRow {
    QString name;
    GroupType type = GroupType::Selector;
    // The group's choice as shown ("" when none).
    QString selectedName;
    QString icon;
    int proxyCount = 0;

    bool operator==(const ProxyTabRow &) const = default;
};

// The groups the proxies screen shows, in tab order. Roles: name, type (the type's name),
// groupType (a GroupType value), selectedName, icon, proxyCount, current, and rows (the
// model itself, for a choice to reach choose()).
class ProxyTabsModel : public RowListModel<ProxyTabRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProxyTabsModel comes from ProxiesViewModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        TypeRole,
        GroupTypeRole,
        SelectedNameRole,
        IconRole,
        ProxyCountRole,
        CurrentRole,
        RowsRole,
    };
    Q_ENUM(Role)

    explicit ProxyTabsModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    void setRows(std::vector<ProxyTabRow> rows);
    void setCurrent(const QString &name);
    // The row of a group, -1 when it is not shown.
    int indexOf(const QString &name) const;
    Q_INVOKABLE QString nameAt(int row) const;
    // The group chooser's pick of the tab at `row`: reported with `chosen`.
    Q_INVOKABLE void choose(int row);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void chosen(const QString &name);

private:
    QString m_current;
    QHash<QString, int> m_rowOf;
};
