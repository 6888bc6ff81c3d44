/*
 * Declares the object through which C++ and QML reach the derived view state. Single cells are
 * created once during construction and handed out by getters that also back the properties; values
 * that depend on an argument come from families, which look up a cell by key. C++ callers get the
 * typed DerivedCell, while QML gets the same cell as its StateCell base. Callers watch the
 * returned cell for changes, since the pointer itself stays the same.
 */
#pragma once

#include "cells/cell_family.h"
#include "cells/derived_cell.h"
#include "models/core_state.h"
#include "models/dashboard_state.h"
#include "models/dns.h"
#include "models/groups_state.h"
#include "models/hot_key_action.h"
#include "models/more_tools_selector_state.h"
#include "models/navigation_items_state.h"
#include "models/navigation_state.h"
#include "models/profile.h"
#include "models/proxies_list_state.h"
#include "models/proxies_tab_state.h"
#include "models/proxy.h"
#include "models/proxy_card_state.h"
#include "models/proxy_state.h"
#include "models/start_button_selector_state.h"
#include "models/tray_state.h"
#include "models/update_params.h"
#include "models/vm.h"
#include "theme/color_scheme.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// Only references to these three classes appear here, so declarations are enough and their headers
// are included by the source file alone.
class AppStateCells;
class ConfigCells;
class GlobalState;

// The view state the screens, the tray and the managers watch, derived from the runtime and
// configuration cells. Every cell recomputes when an input changes and is heard only when its
// value changes by equality. Families give one cell per distinct argument list.
class ViewState : public QObject {
    Q_OBJECT
    Q_PROPERTY(StateCell *viewWidth READ viewWidth CONSTANT)
    Q_PROPERTY(StateCell *viewMode READ viewMode CONSTANT)
    Q_PROPERTY(StateCell *isMobileView READ isMobileView CONSTANT)
    Q_PROPERTY(StateCell *navigationItemsState READ navigationItemsState CONSTANT)
    Q_PROPERTY(StateCell *currentNavigationItemsState READ currentNavigationItemsState CONSTANT)
    Q_PROPERTY(StateCell *navigationState READ navigationState CONSTANT)
    Q_PROPERTY(StateCell *moreToolsSelectorState READ moreToolsSelectorState CONSTANT)
    Q_PROPERTY(StateCell *startButtonSelectorState READ startButtonSelectorState CONSTANT)
    Q_PROPERTY(StateCell *dashboardState READ dashboardState CONSTANT)
    Q_PROPERTY(StateCell *checkIp READ checkIp CONSTANT)
    Q_PROPERTY(StateCell *currentBrightness READ currentBrightness CONSTANT)
    Q_PROPERTY(StateCell *autoSetSystemDnsState READ autoSetSystemDnsState CONSTANT)
    Q_PROPERTY(StateCell *proxyState READ proxyState CONSTANT)
    Q_PROPERTY(StateCell *currentProfile READ currentProfile CONSTANT)
    Q_PROPERTY(StateCell *selectedMap READ selectedMap CONSTANT)
    Q_PROPERTY(StateCell *unfoldSet READ unfoldSet CONSTANT)
    Q_PROPERTY(StateCell *currentGroupsState READ currentGroupsState CONSTANT)
    Q_PROPERTY(StateCell *proxiesColumns READ proxiesColumns CONSTANT)
    Q_PROPERTY(StateCell *proxiesTabState READ proxiesTabState CONSTANT)
    Q_PROPERTY(StateCell *proxiesTabControllerState READ proxiesTabControllerState CONSTANT)
    Q_PROPERTY(StateCell *proxiesListState READ proxiesListState CONSTANT)
    Q_PROPERTY(StateCell *trayState READ trayState CONSTANT)

public:
    // Whether the remote configuration offers the tickets page; read whenever the
    // navigation items are built.
    using TicketsEnabled = std::function<bool()>;
    using TabController = VM2<QStringList, std::optional<QString>>;

    // The cells and the state must outlive this object.
    ViewState(GlobalState &state, AppStateCells &app, ConfigCells &config,
              TicketsEnabled ticketsEnabled, QObject *parent = nullptr);

    // The getters return pointers that are set in the constructor and not replaced later, which is
    // what CONSTANT on the properties promises. What changes is the value inside the cell, so
    // bindings have to follow the cell and not the property.
    DerivedCell<double> *viewWidth() const { return m_viewWidth; }
    DerivedCell<ViewMode> *viewMode() const { return m_viewMode; }
    // True only for the mobile mode; the remaining modes are not told apart here.
    DerivedCell<bool> *isMobileView() const { return m_isMobileView; }

    DerivedCell<NavigationItemsState> *navigationItemsState() const { return m_navItems; }
    // The items that fit the current width, decided by the 600 limit alone; navigationItemsState
    // gives the list before that choice.
    DerivedCell<NavigationItemsState> *currentNavigationItemsState() const
    {
        return m_currentNavItems;
    }
    // Combines page, items, index, view mode and locale in one value, so a watcher sees them
    // change together.
    DerivedCell<NavigationState> *navigationState() const { return m_navigation; }
    // The entries picked from the full item list for the current view mode.
    DerivedCell<MoreToolsSelectorState> *moreToolsSelectorState() const { return m_moreTools; }
    DerivedCell<StartButtonSelectorState> *startButtonSelectorState() const
    {
        return m_startButton;
    }
    // The widgets here include the start button even when the stored list lacks it.
    DerivedCell<DashboardState> *dashboardState() const { return m_dashboard; }
    // First the check number from the application state, then whether the network detection card
    // is on the dashboard.
    DerivedCell<VM2<int, bool>> *checkIp() const { return m_checkIp; }
    DerivedCell<Brightness> *currentBrightness() const { return m_brightness; }
    // First whether the core runs with TUN really enabled, then the setting for adjusting the
    // system DNS automatically.
    DerivedCell<VM2<bool, bool>> *autoSetSystemDnsState() const { return m_systemDns; }
    // Its port is the one reported by the core when there is one, otherwise the configured one.
    DerivedCell<ProxyState> *proxyState() const { return m_proxyState; }

    // Empty when no profile is chosen or when the chosen id is not in the profile list.
    DerivedCell<std::optional<Profile>> *currentProfile() const { return m_currentProfile; }
    // An empty map when there is no current profile.
    DerivedCell<OrderedMap<QString>> *selectedMap() const { return m_selectedMap; }
    DerivedCell<OrderedSet<QString>> *unfoldSet() const { return m_unfoldSet; }
    // The groups for the outbound mode before any search; the tab and list states hold them after
    // the search.
    DerivedCell<GroupsState> *currentGroupsState() const { return m_currentGroups; }
    DerivedCell<int> *proxiesColumns() const { return m_columns; }
    DerivedCell<ProxiesTabState> *proxiesTabState() const { return m_tabState; }
    // Only group names and the current name, for watchers that must not react when members change.
    DerivedCell<TabController> *proxiesTabControllerState() const { return m_tabController; }
    DerivedCell<ProxiesListState> *proxiesListState() const { return m_listState; }
    DerivedCell<TrayState> *trayState() const { return m_trayState; }

    // ---- what the core is given
    // What a full apply depends on: the current profile id, the selected script's text and
    // the overrides' DNS while the DNS override is on.
    using NeedSetup = VM3<std::optional<QString>, std::optional<QString>, std::optional<Dns>>;
    DerivedCell<NeedSetup> *needSetup() const { return m_needSetup; }
    // The overrides a running core takes without a new setup.
    DerivedCell<UpdateParams> *updateParams() const { return m_updateParams; }
    // The core state sent whenever it changes.
    DerivedCell<CoreState> *coreState() const { return m_coreState; }

    // ---- families
    DerivedCell<bool> *isCurrentPage(PageLabel page) { return m_isCurrentPage(page); }
    // Filters by the query given here, not by the one in the application state. Each different
    // text is a key of its own.
    DerivedCell<GroupsState> *filterGroupsState(const QString &query)
    {
        return m_filterGroups(query);
    }
    // The choice stored in the profile, or nothing if the group has no entry. Use
    // selectedProxyName for the choice as the group itself resolves it.
    DerivedCell<std::optional<QString>> *proxyName(const QString &group)
    {
        return m_proxyName(group);
    }
    // Goes one step only: if the selection is itself a group, that group's name is returned.
    // proxyCardState follows it to the end.
    DerivedCell<std::optional<QString>> *selectedProxyName(const QString &group)
    {
        return m_selectedProxyName(group);
    }
    DerivedCell<ProxyCardState> *proxyCardState(const QString &proxyName)
    {
        return m_proxyCard(proxyName);
    }
    // No URL and an empty URL lead to the same result but are different keys, so they give
    // separate cells.
    DerivedCell<QString> *realTestUrl(const std::optional<QString> &url)
    {
        return m_realTestUrl(url);
    }
    DerivedCell<std::optional<int>> *delay(const QString &proxyName,
                                           const std::optional<QString> &testUrl)
    {
        // The braces build a DelayKey, with the name first. The name may be that of a group; the
        // delay is then the one of the proxy it resolves to.
        return m_delay({proxyName, testUrl});
    }
    DerivedCell<QString> *proxyDesc(const Proxy &proxy)
    {
        // Only these three fields identify the cell, so proxies that differ elsewhere share one
        // description. The factory unpacks the key in the same order.
        return m_proxyDesc({proxy.name, proxy.type, proxy.now});
    }
    // The binding of `action`, or an empty one (no key, no modifiers) when it has none.
    DerivedCell<HotKeyAction> *hotKeyAction(HotAction action) { return m_hotKeyAction(action); }
    // The scheme for a brightness; with a colour (and the flag) as the theme page's
    // swatches ask for it.
    DerivedCell<theme::ColorScheme> *colorScheme(Brightness brightness,
                                                 std::optional<std::uint32_t> color = {},
                                                 bool ignoreConfig = false)
    {
        // Calls that leave out the colour and the flag share one cell per brightness, which
        // follows the configured theme. A given colour is part of the key, so each swatch has its
        // own cell.
        return m_colorScheme({brightness, color, ignoreConfig});
    }

    // The same families for QML; an empty test URL means none.
    Q_INVOKABLE StateCell *isCurrentPageCell(PageLabel page) { return isCurrentPage(page); }
    // QML needs its own entry points because a typed DerivedCell pointer is returned here as the
    // StateCell base. They forward to the typed versions, so both sides get the same cell.
    Q_INVOKABLE StateCell *filterGroupsStateCell(const QString &query)
    {
        return filterGroupsState(query);
    }
    Q_INVOKABLE StateCell *selectedProxyNameCell(const QString &group)
    {
        return selectedProxyName(group);
    }
    Q_INVOKABLE StateCell *proxyCardStateCell(const QString &proxyName)
    {
        return proxyCardState(proxyName);
    }
    Q_INVOKABLE StateCell *hotKeyActionCell(HotAction action) { return hotKeyAction(action); }
    // Defined in the source file because the string has to be turned into an optional first; the
    // other wrappers pass their arguments on as they are.
    Q_INVOKABLE StateCell *delayCell(const QString &proxyName, const QString &testUrl);

private:
    using DelayKey = std::pair<QString, std::optional<QString>>;
    using ProxyKey = std::tuple<QString, QString, std::optional<QString>>;
    using SchemeKey = std::tuple<Brightness, std::optional<std::uint32_t>, bool>;

    // Comes first among the build steps, since the others use the profile cells it creates.
    void buildProfileCells(ConfigCells &config);
    // Uses the view width and the profile cells; creates the groups that the navigation and system
    // steps depend on.
    void buildGroupCells(AppStateCells &app, ConfigCells &config);
    // Reads m_hasProfiles and m_hasGroups, so it has to follow the profile and group steps.
    void buildNavigationCells(AppStateCells &app, ConfigCells &config);
    // Also creates m_testUrlSettings and m_themeSeed, without which the test URL, delay and colour
    // scheme factories would capture null.
    void buildSystemCells(AppStateCells &app, ConfigCells &config);
    void buildFamilies(AppStateCells &app, ConfigCells &config);
    // Needs the current profile but no group cells.
    void buildCoreCells(ConfigCells &config);

    // Kept for values that are not cells: the palette and accent colour of a scheme, and the
    // wakelock state of the tray.
    GlobalState &m_state;
    // May be empty, which counts as tickets being disabled. The navigation cell holds its own
    // copy, so assigning a new callback here later would have no effect on it.
    TicketsEnabled m_ticketsEnabled;

    // These pointers start as null and are filled in the constructor's body. The cells get this
    // object as their owner, so nothing in this class deletes them.
    DerivedCell<double> *m_viewWidth = nullptr;
    DerivedCell<ViewMode> *m_viewMode = nullptr;
    DerivedCell<bool> *m_isMobileView = nullptr;

    DerivedCell<NeedSetup> *m_needSetup = nullptr;
    DerivedCell<UpdateParams> *m_updateParams = nullptr;
    DerivedCell<CoreState> *m_coreState = nullptr;

    // Has no public getter; it feeds the start button state and triggers rebuilding of the
    // navigation items.
    DerivedCell<bool> *m_hasProfiles = nullptr;
    DerivedCell<std::optional<Profile>> *m_currentProfile = nullptr;
    DerivedCell<OrderedMap<QString>> *m_selectedMap = nullptr;
    DerivedCell<OrderedSet<QString>> *m_unfoldSet = nullptr;

    // An internal step between the patch configuration and the groups, which keeps other
    // configuration edits from rebuilding them.
    DerivedCell<Mode> *m_mode = nullptr;
    DerivedCell<GroupsState> *m_currentGroups = nullptr;
    // Internal as well: one of the triggers for the navigation items.
    DerivedCell<bool> *m_hasGroups = nullptr;
    // The common source of the tab and list states, so both show the same filtered groups.
    DerivedCell<GroupsState> *m_queriedGroups = nullptr;
    DerivedCell<int> *m_columns = nullptr;
    DerivedCell<ProxiesTabState> *m_tabState = nullptr;
    DerivedCell<TabController> *m_tabController = nullptr;
    DerivedCell<ProxiesListState> *m_listState = nullptr;

    DerivedCell<NavigationItemsState> *m_navItems = nullptr;
    DerivedCell<NavigationItemsState> *m_currentNavItems = nullptr;
    DerivedCell<NavigationState> *m_navigation = nullptr;
    DerivedCell<MoreToolsSelectorState> *m_moreTools = nullptr;
    DerivedCell<StartButtonSelectorState> *m_startButton = nullptr;
    DerivedCell<DashboardState> *m_dashboard = nullptr;
    DerivedCell<VM2<int, bool>> *m_checkIp = nullptr;

    DerivedCell<Brightness> *m_brightness = nullptr;
    // The stored primary colour, if any, and the scheme variant; an input for each scheme in
    // m_colorScheme.
    DerivedCell<VM2<std::optional<std::int64_t>, DynamicSchemeVariant>> *m_themeSeed = nullptr;
    // Shared by the DNS, proxy and tray cells so that they agree on what running means.
    DerivedCell<bool> *m_isRunning = nullptr;
    DerivedCell<VM2<bool, bool>> *m_systemDns = nullptr;
    DerivedCell<ProxyState> *m_proxyState = nullptr;
    // The override flag and the application's test URL, read by the test URL and delay families.
    DerivedCell<VM2<bool, QString>> *m_testUrlSettings = nullptr;
    DerivedCell<TrayState> *m_trayState = nullptr;

    // The families are declared after the pointers above, so those already hold null when the
    // families are initialised. The constructor's initialiser list follows this order; keep the
    // two in step when adding one.
    CellFamily<PageLabel, bool> m_isCurrentPage;
    CellFamily<QString, GroupsState> m_filterGroups;
    CellFamily<QString, std::optional<QString>> m_proxyName;
    CellFamily<QString, std::optional<QString>> m_selectedProxyName;
    CellFamily<QString, ProxyCardState> m_proxyCard;
    CellFamily<std::optional<QString>, QString> m_realTestUrl;
    // Builds on m_proxyCard: creating a delay cell also requests the card cell of the same name.
    CellFamily<DelayKey, std::optional<int>> m_delay;
    // Also requests the card cell of its proxy, which it uses as a trigger.
    CellFamily<ProxyKey, QString> m_proxyDesc;
    CellFamily<SchemeKey, theme::ColorScheme> m_colorScheme;
    CellFamily<HotAction, HotKeyAction> m_hotKeyAction;
};
