#pragma once

#include "enum/enums.h"
#include "models/proxy.h"
#include "views/proxies/proxies_view_model.h"
#include "widgets/lists/row_list_model.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// One card of a group's grid.
struct ProxyCardRow {
    QString name;
    // The core's type word of the member.
    QString type;
    // The type, or "Selector(HK 1)" for a member that is a group itself.
    QString desc;
    std::optional<int> delay;
    // The group's current choice.
    bool selected = false;
    // The user's fixed pick of a URL-test or fallback group.
    bool fixed = false;

    bool operator==(const ProxyCardRow &) const = default;
};

// The cards of one shown group, in the order of the sort type: the order is kept until the
// groups, the sort type or the re-sort counter change, so delay results update their texts
// without moving cards. A delay test brings its results one by one: the results that arrive
// together are read in one pass, after them. A group that leaves the shown groups keeps the
// cards it had (a page may stay in view with them until the next page is ready); they are read
// again when it comes back. Does nothing until `viewModel` and `groupName` are set.
//
// Roles: name, nameEmoji (the name holds emoji), type, desc, delayKind (a ProxyDelayKind:
// untested, running, measured, failed), delayText ("123 ms", "Timeout" or ""), delayColor,
// selected, fixed, and rows (the model itself, for a card to reach select() and testDelay()).
class ProxyGroupModel : public RowListModel<ProxyCardRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProxyGroupModel comes from ProxiesViewModel.groupModel")
    Q_PROPERTY(
        ProxiesViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString groupName READ groupName WRITE setGroupName NOTIFY groupNameChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Row of the group's current choice, -1 when it is not among the cards.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        NameEmojiRole,
        TypeRole,
        DescRole,
        DelayKindRole,
        DelayTextRole,
        DelayColorRole,
        SelectedRole,
        FixedRole,
        RowsRole,
    };
    Q_ENUM(Role)

    explicit ProxyGroupModel(QObject *parent = nullptr);

    ProxiesViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(ProxiesViewModel *viewModel);
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &name);
    int count() const { return rowCount(); }
    int selectedIndex() const { return m_selectedIndex; }

    // A tap on the card at `row`: the selection rules of the view model.
    Q_INVOKABLE void select(int row);
    // A tap on the delay of the card at `row`: tests that proxy.
    Q_INVOKABLE void testDelay(int row);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void viewModelChanged();
    void groupNameChanged();
    void countChanged();
    void selectedIndexChanged();

private:
    bool groupGone() const;
    void reorder();
    void refresh();
    void queueDelayRefresh();
    void refreshDelays();
    std::vector<ProxyCardRow> buildRows() const;
    void setRows(std::vector<ProxyCardRow> rows);

    QPointer<ProxiesViewModel> m_viewModel;
    QString m_groupName;
    std::vector<Proxy> m_order;
    int m_selectedIndex = -1;
    bool m_delayRefreshQueued = false;
};
