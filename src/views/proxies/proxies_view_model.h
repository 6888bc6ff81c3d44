#pragma once

#include "enum/enums.h"
#include "models/group.h"
#include "models/proxies_style.h"
#include "models/proxy.h"
#include "views/proxies/proxies_source.h"
#include "views/proxies/proxy_card_rules.h"
#include "views/proxies/proxy_index.h"
#include "views/proxies/proxy_pages_model.h"
#include "views/proxies/proxy_tabs_model.h"
#include "widgets/enums/qml_enums.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class ProxyGroupModel;
Q_MOC_INCLUDE("views/proxies/proxy_group_model.h")

// The state of one proxies screen over its source: the search text of this screen alone, the
// groups shown for the outbound mode and the search (only the proxies whose name contains the
// text, without regard to case; groups left empty are dropped), the layout and card settings,
// the tab layout's current group, the update-nodes action and the delay test of the current
// group. Does nothing until `source` is set.
//
// For the layouts and their models (ProxyGroupModel), in C++:
//   shownGroups()            the shown groups in order (members filtered by the search)
//   shownGroup(name)         one of them, or null
//   index()                  every group of the core with the choices and test URL settings
//   sortedProxies(name)      a shown group's members in the order of the sort type; the
//                            order is kept until the groups, the sort type or the re-sort
//                            counter change (orderChanged), so delay results do not move cards
//   delays()                 the delay store (delaysChanged on every result)
//   select(group, proxy)     a card's tap: the selection rules, then closeRequested()
// Signals for the models: groupsChanged (shown groups or their members changed; re-read the
// order and the rows), factsChanged (choices, nested groups or test URLs changed; re-read the
// rows), delaysChanged (re-read the delays only).
class ProxiesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProxiesSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // The search text; empty filters nothing.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The width the cards are laid out in; gives `columns`.
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    // ProxyCardType, DelayAnimationType and ProxiesSortType values of the stored style.
    Q_PROPERTY(QmlProxyCardType::ProxyCardType cardType READ cardType NOTIFY styleChanged)
    Q_PROPERTY(QmlDelayAnimationType::DelayAnimationType delayAnimation READ delayAnimation NOTIFY
                   styleChanged)
    Q_PROPERTY(QmlProxiesSortType::ProxiesSortType sortType READ sortType NOTIFY styleChanged)
    // The stored style is the tab layout (else the list layout).
    Q_PROPERTY(bool tabLayout READ tabLayout NOTIFY styleChanged)
    Q_PROPERTY(bool hasProviders READ hasProviders NOTIFY hasProvidersChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY testingChanged)
    Q_PROPERTY(ProxyTabsModel *tabs READ tabs CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY groupsChanged)
    // The tab shown in the tab layout, -1 without groups; its group's name ("" without one).
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentTab READ currentTab NOTIFY currentTabChanged)
    // The tabs whose page has been built (every tab shown so far that is still a tab).
    Q_PROPERTY(ProxyPagesModel *pages READ pages CONSTANT)
    // The entries of the more menu in order: "settings", "providers" (only when the core
    // reports a provider), "advancedSettings", "iconConfiguration" (only in the list layout).
    Q_PROPERTY(QStringList menuEntries READ menuEntries NOTIFY menuEntriesChanged)
    // One-line heights of the card's text styles (inputs) and the card height they give for
    // the stored card size.
    Q_PROPERTY(double bodyMediumHeight READ bodyMediumHeight WRITE setBodyMediumHeight NOTIFY
                   lineHeightsChanged)
    Q_PROPERTY(double bodySmallHeight READ bodySmallHeight WRITE setBodySmallHeight NOTIFY
                   lineHeightsChanged)
    Q_PROPERTY(double labelSmallHeight READ labelSmallHeight WRITE setLabelSmallHeight NOTIFY
                   lineHeightsChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY cardHeightChanged)
    // The current profile's current group ("" when none).
    Q_PROPERTY(QString currentGroupName READ currentGroupName NOTIFY currentGroupNameChanged)

public:
    explicit ProxiesViewModel(QObject *parent = nullptr);
    ~ProxiesViewModel() override;

    ProxiesSource *source() const { return m_source; }
    void setSource(ProxiesSource *source);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    int columns() const;
    QmlProxyCardType::ProxyCardType cardType() const
    {
        return static_cast<QmlProxyCardType::ProxyCardType>(m_style.cardType);
    }
    QmlDelayAnimationType::DelayAnimationType delayAnimation() const
    {
        return static_cast<QmlDelayAnimationType::DelayAnimationType>(m_style.delayAnimation);
    }
    QmlProxiesSortType::ProxiesSortType sortType() const
    {
        return static_cast<QmlProxiesSortType::ProxiesSortType>(m_style.sortType);
    }
    bool tabLayout() const { return m_style.type == ProxiesType::tab; }
    bool hasProviders() const { return m_hasProviders; }
    bool updating() const { return m_updating; }
    bool testing() const { return m_testing; }
    ProxyTabsModel *tabs() const { return m_tabs; }
    bool empty() const { return m_shown.empty(); }
    int currentIndex() const { return m_currentIndex; }
    QString currentTab() const { return m_currentTab; }
    ProxyPagesModel *pages() const { return m_pages; }
    QString currentGroupName() const { return m_currentGroupName.value_or(QString()); }

    const std::vector<Group> &shownGroups() const { return m_shown; }
    const Group *shownGroup(const QString &name) const;
    const ProxyIndex &index() const { return m_index; }
    std::vector<Proxy> sortedProxies(const QString &groupName) const;
    const DelayMap &delays() const;
    // A card's tap on `proxyName` of `groupName` (see the class comment).
    void select(const QString &groupName, const QString &proxyName);
    // A tap on a card's delay: tests that proxy with the group's test URL.
    void testProxy(const QString &groupName, const QString &proxyName);

    QStringList menuEntries() const;
    double bodyMediumHeight() const { return m_lines.bodyMedium; }
    double bodySmallHeight() const { return m_lines.bodySmall; }
    double labelSmallHeight() const { return m_lines.labelSmall; }
    void setBodyMediumHeight(double height);
    void setBodySmallHeight(double height);
    void setLabelSmallHeight(double height);
    double cardHeight() const;

    // The cards of a shown group (made on first use, kept while the screen lives).
    Q_INVOKABLE ProxyGroupModel *groupModel(const QString &groupName);
    // The tab at `row` was chosen (by the tab strip or by a swipe): it becomes the current
    // group. A row that names no tab changes nothing.
    Q_INVOKABLE void selectTab(int row);
    // The group chooser's choice: its tab is shown and it becomes the current group.
    Q_INVOKABLE void chooseGroup(const QString &name);
    // The update-nodes action; nothing while it runs. Ends with the notice "节点更新成功" or
    // "节点更新失败" (when the screen still exists).
    Q_INVOKABLE void updateNodes();
    // The floating button: tests every proxy of the current group (the selected tab's group,
    // made current, when the current group is not shown). Nothing while a test runs.
    Q_INVOKABLE void delayTestCurrentGroup();
    // The offset of the row of a group's selected card in its grid (see ProxyCardRules).
    Q_INVOKABLE double selectedOffset(const QString &groupName, double cardHeight) const;
    // The remembered scroll position of a group's grid in the current profile (0 at first).
    Q_INVOKABLE double savedScroll(const QString &groupName) const;
    Q_INVOKABLE void saveScroll(const QString &groupName, double contentY);
    // After a pick closed the page: the dashboard becomes the shell's current page.
    Q_INVOKABLE void returnToDashboard();

signals:
    void sourceChanged();
    void queryChanged();
    void viewWidthChanged();
    void columnsChanged();
    void styleChanged();
    void hasProvidersChanged();
    void updatingChanged();
    void testingChanged();
    void currentIndexChanged();
    void currentTabChanged();
    void currentGroupNameChanged();
    void groupsChanged();
    void factsChanged();
    void delaysChanged();
    void orderChanged();
    // A card was picked: the page closes and the dashboard is shown.
    void closeRequested();
    // The group chooser's pick (through tabs()->choose()): its tab is shown.
    void groupChosen(const QString &name);
    void menuEntriesChanged();
    void lineHeightsChanged();
    void cardHeightChanged();

private:
    void attach();
    void readStyle();
    void readIndex();
    void readShown();
    void refreshTabs();
    void readCurrentGroupName();
    void readProviders();
    void placeTabs(bool namesChanged);
    void setCurrentIndex(int index);
    void readCurrentTab();
    void setLineHeight(double &slot, double height);
    void storeCurrentGroup(const QString &name);
    QString scrollKey(const QString &groupName) const;
    QCoro::Task<> runUpdateNodes();
    QCoro::Task<> runDelayTest(std::vector<QString> names, std::optional<QString> url);

    QPointer<ProxiesSource> m_source;
    QString m_query;
    double m_viewWidth = 0;
    ProxiesStyle m_style;
    bool m_hasProviders = false;
    bool m_updating = false;
    bool m_testing = false;
    ProxyTabsModel *m_tabs;
    ProxyIndex m_index;
    std::vector<Group> m_shown;
    QHash<QString, int> m_shownAt;
    QStringList m_tabNames;
    int m_currentIndex = -1;
    QString m_currentTab;
    ProxyPagesModel *m_pages;
    std::optional<QString> m_currentGroupName;
    std::optional<QString> m_profileId;
    QHash<QString, double> m_scroll;
    ProxyCardRules::LineHeights m_lines;
    QHash<QString, ProxyGroupModel *> m_groupModels;
};
