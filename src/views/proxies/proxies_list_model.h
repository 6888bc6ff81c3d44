#pragma once

#include "models/ordered_set.h"
#include "views/proxies/proxies_list_layout.h"
#include "views/proxies/proxies_view_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

class ProxyGroupModel;

// The items of the proxies screen's list layout: per shown group a header and a gap, and below
// an expanded group its proxies in rows of cards, each item with its exact height. Which
// groups are expanded is kept in the current profile. Also the pinned header for a scroll
// position, the group icons by the icon configuration, the scroll target of a group's choice
// and the delay test of one group. Does nothing until `viewModel` is set.
//
// Roles: kind (a ProxyListItemKind), extent, groupName, groupType, selectedName, expanded,
// icon, testing (a header's test runs), first and cards (a row's first proxy and how many
// cells hold a card), cardData (a row's cells, each with columns, index, empty, rows (the
// group's card model, to select and test), cardType, delayAnimation and, holding a card,
// name, type, desc, delayKind, delayText, delayColor, selected and fixed) and rows.
class ProxiesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        ProxiesViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // One-line heights of the header's text styles (inputs).
    Q_PROPERTY(double titleMediumHeight READ titleMediumHeight WRITE setTitleMediumHeight NOTIFY
                   headerHeightChanged)
    Q_PROPERTY(double bodyMediumHeight READ bodyMediumHeight WRITE setBodyMediumHeight NOTIFY
                   headerHeightChanged)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY headerHeightChanged)
    // The icon style of the stored style.
    Q_PROPERTY(
        QmlProxiesIconStyle::ProxiesIconStyle iconStyle READ iconStyle NOTIFY iconStyleChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double extent READ extent NOTIFY layoutChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY layoutChanged)
    // The pinned header: a group's index, -1 for none, and how far it is pushed up.
    Q_PROPERTY(int pinnedIndex READ pinnedIndex NOTIFY pinnedChanged)
    Q_PROPERTY(double pinnedPush READ pinnedPush NOTIFY pinnedChanged)
    // Bumped on every change of what the headers show.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        ExtentRole,
        GroupNameRole,
        GroupTypeRole,
        SelectedNameRole,
        ExpandedRole,
        IconRole,
        TestingRole,
        FirstRole,
        CardsRole,
        CardDataRole,
        RowsRole,
    };
    Q_ENUM(Role)

    explicit ProxiesListModel(QObject *parent = nullptr);

    ProxiesViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(ProxiesViewModel *viewModel);
    double titleMediumHeight() const { return m_titleMedium; }
    void setTitleMediumHeight(double height);
    double bodyMediumHeight() const { return m_bodyMedium; }
    void setBodyMediumHeight(double height);
    double headerHeight() const;
    QmlProxiesIconStyle::ProxiesIconStyle iconStyle() const;
    int columns() const;
    double extent() const { return m_layout.extent; }
    bool empty() const { return m_groups.empty(); }
    int pinnedIndex() const { return m_pinned.index; }
    double pinnedPush() const { return m_pinned.push; }
    int revision() const { return m_revision; }
    const ProxiesListLayout::Layout &layout() const { return m_layout; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The header of the group at `groupIndex` (an index past the end counts as 0): groupName,
    // groupType, selectedName, expanded, icon, testing. Empty without groups.
    Q_INVOKABLE QVariantMap header(int groupIndex) const;
    // Whether the pinned header is that of `groupName` (the list's own header of that group
    // lies under it).
    Q_INVOKABLE bool isPinned(const QString &groupName) const;
    // Folds an expanded group, expands a folded one; stored in the current profile.
    Q_INVOKABLE void toggle(const QString &groupName);
    // The pinned header at scroll position `position` (0 at the top of the first header).
    Q_INVOKABLE void updatePinned(double position);
    // Where to scroll to show a group's choice: its header's offset past the header's gap by
    // the row of the choice (the header itself for a folded group); -1 when the list cannot
    // scroll (`maxExtent` 0).
    Q_INVOKABLE double scrollTarget(const QString &groupName, double maxExtent) const;
    // Tests the delays of a group's shown proxies; nothing while its test runs.
    Q_INVOKABLE void delayTest(const QString &groupName);
    // A header's scroll-to-choice button: the list scrolls (scrollRequested).
    Q_INVOKABLE void requestScroll(const QString &groupName) { emit scrollRequested(groupName); }

signals:
    void viewModelChanged();
    void headerHeightChanged();
    void iconStyleChanged();
    void layoutChanged();
    void pinnedChanged();
    void revisionChanged();
    void scrollRequested(const QString &groupName);

private:
    OrderedSet<QString> expandedNames() const;
    void attachGroupModels();
    void rebuild();
    QVariantMap headerOf(int groupIndex) const;
    // The group at `groupIndex`, an index past the end counting as 0 (with groups).
    std::size_t groupAt(int groupIndex) const;
    QVariantList cardsOf(const ProxiesListLayout::Item &item) const;
    ProxyGroupModel *groupModel(int groupIndex) const;
    QCoro::Task<> runDelayTest(QString groupName, std::vector<QString> names,
                               std::optional<QString> url);

    QPointer<ProxiesViewModel> m_viewModel;
    double m_titleMedium = 0;
    double m_bodyMedium = 0;
    std::vector<ProxiesListLayout::GroupEntry> m_groups;
    ProxiesListLayout::Layout m_layout;
    ProxiesListLayout::Pinned m_pinned;
    QHash<QString, ProxyGroupModel *> m_attached;
    QSet<QString> m_testing;
    int m_revision = 0;
    double m_position = 0;
};
