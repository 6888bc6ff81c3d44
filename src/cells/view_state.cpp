/*
 * Builds the graph of derived cells that turns runtime state and configuration into what the
 * screens, the tray and the core are given. Each derive call takes an owner, a function that
 * computes the value and the input cells that trigger it; a value that is read but not listed as
 * an input does not cause a recompute. The constructor sets up the families first, as factories
 * that run later, and then creates the single cells in dependency order, profile cells before the
 * group, navigation and system cells that use them. Small intermediate cells narrow a large
 * setting to the part that matters.
 */
#include "cells/view_state.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_rules.h"
#include "common/desktop/navigation.h"
#include "state/state.h"

#include <algorithm>

// The family factories capture `this`, `app` or `config` and read members such as m_selectedMap
// only when a cell is requested. Those members are still null while this initialiser list runs, so
// no family may be asked for a cell before the build steps in the body are done.
ViewState::ViewState(GlobalState &state, AppStateCells &app, ConfigCells &config,
                     TicketsEnabled ticketsEnabled, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_ticketsEnabled(std::move(ticketsEnabled))
    , m_isCurrentPage(this,
                      [&app](PageLabel page, QObject *owner) {
                          auto *pageCell = app.currentPageLabel();
                          return derive<bool>(
                              owner, [pageCell, page] { return pageCell->value() == page; },
                              pageCell);
                      })
    , m_filterGroups(
          this,
          [this](const QString &query, QObject *owner) {
              // This starts from the groups already chosen for the outbound mode, so a search
              // cannot bring back a group that the mode leaves out. The query belongs to the
              // family's key and is independent of the query in the application state.
              auto *groups = m_currentGroups;
              return derive<GroupsState>(
                  owner,
                  [groups, query] { return ViewRules::filterGroups(groups->value(), query); },
                  groups);
          })
    , m_proxyName(this,
                  [this](const QString &group, QObject *owner) {
                      // Reads the profile's stored choice as it is, without looking at the groups.
                      // A group with no stored entry gives nothing, even when the group itself
                      // could name a current proxy.
                      auto *selected = m_selectedMap;
                      return derive<std::optional<QString>>(
                          owner,
                          [selected, group]() -> std::optional<QString> {
                              if (const QString *name = selected->value().find(group))
                                  return *name;
                              return std::nullopt;
                          },
                          selected);
                  })
    , m_selectedProxyName(this,
                          [this, &app](const QString &group, QObject *owner) {
                              // The full group list is used here, not the one reduced by mode, so
                              // hidden groups can be answered for too.
                              auto *groups = app.groups();
                              auto *selected = m_selectedMap;
                              return derive<std::optional<QString>>(
                                  owner,
                                  [groups, selected, group] {
                                      return ViewRules::selectedProxyName(groups->value(),
                                                                          selected->value(), group);
                                  },
                                  groups, selected);
                          })
    , m_proxyCard(this,
                  [this, &app](const QString &proxyName, QObject *owner) {
                      // Selections may lead through groups that the current mode does not show, so
                      // the walk needs the full list.
                      auto *groups = app.groups();
                      auto *selected = m_selectedMap;
                      return derive<ProxyCardState>(
                          owner,
                          [groups, selected, proxyName] {
                              return ViewRules::proxyCardState(groups->value(), selected->value(),
                                                               proxyName);
                          },
                          groups, selected);
                  })
    , m_realTestUrl(this,
                    [this](const std::optional<QString> &url, QObject *owner) {
                        // Depends on the pair of override flag and test URL instead of the whole
                        // settings, so unrelated application settings do not recompute it.
                        auto *settings = m_testUrlSettings;
                        return derive<QString>(
                            owner,
                            [settings, url] {
                                return ViewRules::realTestUrl(settings->value().a,
                                                              settings->value().b, url);
                            },
                            settings);
                    })
    , m_delay(this,
              [this, &app](const DelayKey &key, QObject *owner) {
                  // Uses the shared card cell to get from a name to the proxy behind it. If Auto
                  // selects HK 1 and Auto's test URL is u, the delay shown for Auto is the one
                  // stored under u for HK 1; when the selection moves to HK 2, the card changes
                  // and this cell follows.
                  auto *card = proxyCardState(key.first);
                  auto *settings = m_testUrlSettings;
                  auto *delays = app.delayDataSource();
                  return derive<std::optional<int>>(
                      owner,
                      [card, settings, delays, url = key.second] {
                          return ViewRules::delay(card->value(), settings->value().a,
                                                  settings->value().b, url, delays->value());
                      },
                      card, settings, delays);
              })
    , m_proxyDesc(this,
                  [this, &app](const ProxyKey &key, QObject *owner) {
                      // The order name, type, now must agree with ProxyKey and with the key that
                      // proxyDesc builds in the header. Name and type have the same type, so
                      // swapping them would still compile.
                      const Proxy proxy{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
                      auto *groups = app.groups();
                      // The card is only a trigger and its value is not read below. The
                      // description depends on the selections solely through the card of this
                      // name, so listening to the card instead of the selected map avoids
                      // recomputing when some unrelated group changes its selection.
                      auto *card = proxyCardState(proxy.name);
                      auto *selected = m_selectedMap;
                      return derive<QString>(
                          owner,
                          [groups, selected, proxy] {
                              return ViewRules::proxyDesc(groups->value(), selected->value(),
                                                          proxy);
                          },
                          groups, card);
                  })
    , m_colorScheme(this,
                    [this](const SchemeKey &key, QObject *owner) {
                        // The seed pair is the only trigger. The core palette and the accent
                        // colour are read from the global state at the moment of computing, so a
                        // change to those alone does not refresh a scheme that already exists.
                        auto *seed = m_themeSeed;
                        GlobalState *state = &m_state;
                        return derive<theme::ColorScheme>(
                            owner,
                            [seed, state, key] {
                                const auto &[brightness, color, ignoreConfig] = key;
                                const std::uint32_t argb =
                                    ViewRules::schemeSeed(color, ignoreConfig, seed->value().a,
                                                          state->corePalette, state->accentColor);
                                // The stored variant is converted by its number, so
                                // DynamicSchemeVariant and theme::SchemeVariant must keep matching
                                // values. The variant comes from the settings even when the key
                                // carries its own colour.
                                return theme::ColorScheme::generate(
                                    argb, static_cast<theme::SchemeVariant>(seed->value().b),
                                    brightness == Brightness::dark);
                            },
                            seed);
                    })
    , m_hotKeyAction(this, [&config](HotAction action, QObject *owner) {
        auto *bindings = config.hotKeyActions();
        return derive<HotKeyAction>(
            owner,
            [bindings, action] {
                const auto &list = bindings->value();
                // If an action is listed twice, the first entry wins. The fallback still carries
                // the action, so a reader can tell which one is unbound.
                const auto found = std::ranges::find(list, action, &HotKeyAction::action);
                return found != list.end() ? *found : HotKeyAction{action, {}, {}};
            },
            bindings);
    })
{
    // Only the width is passed on, so a window that changes just its height leaves the cells below
    // alone.
    auto *viewSize = app.viewSize();
    m_viewWidth = derive<double>(
        this, [viewSize] { return viewSize->value().width; }, viewSize);
    auto *width = m_viewWidth;
    // The height is given as 0 because the real one has no part in the mode. Resizing within one
    // mode yields an equal value, so watchers of the mode stay quiet.
    m_viewMode = derive<ViewMode>(
        this,
        [width] {
            return ViewSize{width->value(), 0}.viewMode();
        },
        width);
    auto *mode = m_viewMode;
    m_isMobileView = derive<bool>(
        this, [mode] { return mode->value() == ViewMode::mobile; }, mode);

    // The order matters, because each step copies member pointers into its cells. The profile step
    // sets m_currentProfile, m_selectedMap, m_unfoldSet and m_hasProfiles; the group step adds
    // m_currentGroups and m_hasGroups, which the system and navigation steps use. Moving a step
    // ahead of one it relies on would hand null inputs to derive.
    buildProfileCells(config);
    buildCoreCells(config);
    buildGroupCells(app, config);
    buildNavigationCells(app, config);
    buildSystemCells(app, config);
}

// Resolves the current profile once and splits off the parts that other cells use. The selection
// map and the unfold set have their own cells, so a change to another field of the profile, such
// as its label, does not reach cells that depend only on those two.
void ViewState::buildProfileCells(ConfigCells &config)
{
    auto *profiles = config.profiles();
    auto *currentId = config.currentProfileId();
    m_hasProfiles = derive<bool>(
        this, [profiles] { return !profiles->value().empty(); }, profiles);
    m_currentProfile = derive<std::optional<Profile>>(
        this,
        [profiles, currentId]() -> std::optional<Profile> {
            const auto &id = currentId->value();
            // No current id and an id that is missing from the list both give no profile, for
            // instance when the profile was removed while its id is still stored.
            if (!id)
                return std::nullopt;
            const auto &list = profiles->value();
            const auto found = std::ranges::find(list, *id, &Profile::id);
            if (found == list.end())
                return std::nullopt;
            return *found;
        },
        profiles, currentId);
    auto *profile = m_currentProfile;
    // Without a current profile the map is empty rather than absent, so dependants need no special
    // case.
    m_selectedMap = derive<OrderedMap<QString>>(
        this,
        [profile] {
            return profile->value() ? profile->value()->selectedMap : OrderedMap<QString>();
        },
        profile);
    m_unfoldSet = derive<OrderedSet<QString>>(
        this,
        [profile] {
            return profile->value() ? profile->value()->unfoldSet : OrderedSet<QString>();
        },
        profile);
}

// Chains the group list through mode and then query, and combines the result with the display
// settings for the proxies page. Needs m_viewWidth, m_currentProfile and m_unfoldSet to be set
// beforehand.
void ViewState::buildGroupCells(AppStateCells &app, ConfigCells &config)
{
    auto *patch = config.patchClashConfig();
    auto *groups = app.groups();
    // Narrows the patch configuration to the mode, so editing a port or DNS does not rebuild the
    // groups.
    m_mode = derive<Mode>(
        this, [patch] { return patch->value().mode; }, patch);
    auto *mode = m_mode;
    m_currentGroups = derive<GroupsState>(
        this, [groups, mode] { return ViewRules::currentGroups(groups->value(), mode->value()); },
        groups, mode);
    auto *current = m_currentGroups;
    // Tested before the query is applied, so a search without hits does not turn it false. In
    // direct mode it is false, since that mode yields no groups.
    m_hasGroups = derive<bool>(
        this, [current] { return !current->value().value.empty(); }, current);

    auto *query = app.query();
    // This list, filtered by the application's query, feeds the tab and list states; the tray
    // takes the unfiltered m_currentGroups instead.
    m_queriedGroups = derive<GroupsState>(
        this,
        [current, query] { return ViewRules::filterGroups(current->value(), query->value()); },
        current, query);

    auto *style = config.proxiesStyleSetting();
    auto *width = m_viewWidth;
    // Follows both window and layout: a width of 1000 gives 4 columns in the standard layout, 3
    // when loose and 5 when tight.
    m_columns = derive<int>(
        this,
        [width, style] { return ViewRules::proxiesColumns(width->value(), style->value().layout); },
        width, style);

    auto *queried = m_queriedGroups;
    auto *profile = m_currentProfile;
    // The tab state uses only this of the profile: a selection elsewhere does not reach it.
    auto *currentGroupName = derive<std::optional<QString>>(
        this,
        [profile] { return profile->value() ? profile->value()->currentGroupName : std::nullopt; },
        profile);
    auto *sortNum = app.sortNum();
    auto *columns = m_columns;
    // The sort number is only carried along, not used to sort here. Because it is part of the
    // value, raising it makes the state unequal and so notifies watchers even when groups and
    // settings are the same.
    m_tabState = derive<ProxiesTabState>(
        this,
        [queried, currentGroupName, style, sortNum, columns] {
            ProxiesTabState state;
            state.groups = queried->value().value;
            state.currentGroupName = currentGroupName->value();
            state.proxiesSortType = style->value().sortType;
            state.proxyCardType = style->value().cardType;
            state.sortNum = sortNum->value();
            state.columns = columns->value();
            return state;
        },
        queried, currentGroupName, style, sortNum, columns);
    auto *tab = m_tabState;
    // Reduces the tab state to group names and the current name, so changes among a group's
    // members leave it equal and do not disturb its watchers. The current name is passed on as
    // stored and may belong to a group that the query has dropped.
    m_tabController = derive<TabController>(
        this,
        [tab] {
            TabController pair;
            for (const Group &group : tab->value().groups)
                pair.a << group.name;
            pair.b = tab->value().currentGroupName;
            return pair;
        },
        tab);
    auto *unfold = m_unfoldSet;
    // The counterpart of the tab state for the list layout: it carries the set of unfolded groups
    // in place of the current group's name.
    m_listState = derive<ProxiesListState>(
        this,
        [queried, unfold, style, sortNum, columns] {
            ProxiesListState state;
            state.groups = queried->value().value;
            state.currentUnfoldSet = unfold->value();
            state.proxiesSortType = style->value().sortType;
            state.proxyCardType = style->value().cardType;
            state.sortNum = sortNum->value();
            state.columns = columns->value();
            return state;
        },
        queried, unfold, style, sortNum, columns);
}

// Derives the page list, its selection for the window width, the current index and the dashboard's
// state. Needs m_viewWidth, m_viewMode, m_hasProfiles and m_hasGroups to exist already.
void ViewState::buildNavigationCells(AppStateCells &app, ConfigCells &config)
{
    auto *appSetting = config.appSetting();
    auto *init = app.init();
    const TicketsEnabled tickets = m_ticketsEnabled;
    // The function reads none of its four inputs; they only decide when the items are rebuilt and
    // the tickets callback is asked again. A changed answer from the callback therefore shows up
    // at the next change of one of them. An empty callback counts as no tickets page.
    m_navItems = derive<NavigationItemsState>(
        this,
        [tickets] { return NavigationItemsState{Navigation::getItems(tickets && tickets())}; },
        appSetting, m_hasProfiles, m_hasGroups, init);

    auto *width = m_viewWidth;
    auto *items = m_navItems;
    m_currentNavItems = derive<NavigationItemsState>(
        this,
        [width, items] {
            // Only up to 600 is the phone layout; anything wider (or not a number) is not.
            const ViewMode mode = width->value() <= 600 ? ViewMode::mobile : ViewMode::desktop;
            return NavigationItemsState{Navigation::currentItems(items->value().value, mode)};
        },
        width, items);

    auto *page = app.currentPageLabel();
    auto *currentItems = m_currentNavItems;
    auto *viewMode = m_viewMode;
    // The index is found last because it is looked up in the items and page label just stored in
    // `state`. Using the same copies keeps index and list consistent with each other.
    m_navigation = derive<NavigationState>(
        this,
        [page, currentItems, viewMode, appSetting] {
            NavigationState state;
            state.pageLabel = page->value();
            state.navigationItems = currentItems->value().value;
            state.viewMode = viewMode->value();
            state.locale = appSetting->value().locale;
            state.currentIndex = Navigation::currentIndex(state.navigationItems, state.pageLabel);
            return state;
        },
        page, currentItems, viewMode, appSetting);

    // Starts from the full item list, not the one already reduced for the width, and uses the
    // general view mode instead of the 600 limit above.
    m_moreTools = derive<MoreToolsSelectorState>(
        this,
        [viewMode, items] {
            return MoreToolsSelectorState{
                Navigation::moreItems(items->value().value, viewMode->value())};
        },
        viewMode, items);

    auto *hasProfiles = m_hasProfiles;
    m_startButton = derive<StartButtonSelectorState>(
        this,
        [init, hasProfiles] {
            return StartButtonSelectorState{init->value(), hasProfiles->value()};
        },
        init, hasProfiles);

    // The start button is added to the value only; the stored widget list in the settings is not
    // changed.
    m_dashboard = derive<DashboardState>(
        this,
        [appSetting, width] {
            return DashboardState{ViewRules::dashboardWidgets(appSetting->value().dashboardWidgets),
                                  width->value()};
        },
        appSetting, width);
    auto *dashboard = m_dashboard;
    // Reduced to a yes or no, so that rearranging cards or resizing the window does not make
    // m_checkIp announce a change.
    auto *showsDetection = derive<bool>(
        this,
        [dashboard] {
            return std::ranges::find(dashboard->value().dashboardWidgets,
                                     DashboardWidget::networkDetection) !=
                   dashboard->value().dashboardWidgets.end();
        },
        dashboard);
    auto *checkIpNum = app.checkIpNum();
    // A new check number or the detection card being added or removed changes the pair, and
    // watchers are told in either case.
    m_checkIp = derive<VM2<int, bool>>(
        this,
        [checkIpNum, showsDetection] {
            return VM2<int, bool>{checkIpNum->value(), showsDetection->value()};
        },
        checkIpNum, showsDetection);
}

// Derives theme, system proxy, DNS, test URL and tray state. Runs after the profile and group
// steps because the tray needs m_currentGroups and m_selectedMap.
void ViewState::buildSystemCells(AppStateCells &app, ConfigCells &config)
{
    auto *theme = config.themeSetting();
    // Split from the theme settings so that picking another colour does not recompute the
    // brightness.
    auto *themeMode = derive<ThemeMode>(
        this, [theme] { return theme->value().themeMode; }, theme);
    auto *platform = app.systemBrightness();
    m_brightness = derive<Brightness>(
        this,
        [themeMode, platform] {
            return ViewRules::brightness(themeMode->value(), platform->value());
        },
        themeMode, platform);
    // Carries the two theme settings that shape a colour scheme. The theme mode is left out, so
    // switching between light and dark does not regenerate the schemes in the family.
    m_themeSeed = derive<VM2<std::optional<std::int64_t>, DynamicSchemeVariant>>(
        this,
        [theme] {
            return VM2<std::optional<std::int64_t>, DynamicSchemeVariant>{
                theme->value().primaryColor, theme->value().schemeVariant};
        },
        theme);

    auto *runTime = app.runTime();
    // Running means that a run time exists, whatever its value, so a run time of zero counts as
    // running. While the time advances the result stays true and watchers are not woken.
    m_isRunning = derive<bool>(
        this, [runTime] { return runTime->value().has_value(); }, runTime);
    auto *running = m_isRunning;
    auto *realTun = app.realTunEnable();
    auto *network = config.networkSetting();
    auto *autoDns = derive<bool>(
        this, [network] { return network->value().autoSetSystemDns; }, network);
    // The first part is true only while the core runs and TUN is really enabled; the second is the
    // user's setting. They stay separate so that a watcher can tell which of them changed.
    m_systemDns = derive<VM2<bool, bool>>(
        this,
        [running, realTun, autoDns] {
            return VM2<bool, bool>{running->value() && realTun->value(), autoDns->value()};
        },
        running, realTun, autoDns);

    auto *patch = config.patchClashConfig();
    auto *systemProxy = derive<VM2<bool, QStringList>>(
        this,
        [network] {
            return VM2<bool, QStringList>{network->value().systemProxy,
                                          network->value().bypassDomain};
        },
        network);
    // The port the core listens on once it took a configuration; the setting's before.
    auto *corePort = app.coreMixedPort();
    // With 7890 in the settings and no port from the core this gives 7890; once the core reports
    // 7891 it gives 7891, and later edits of the setting have no effect while that report stands.
    auto *mixedPort = derive<int>(
        this, [patch, corePort] { return corePort->value().value_or(patch->value().mixedPort); },
        patch, corePort);
    m_proxyState = derive<ProxyState>(
        this,
        [running, systemProxy, mixedPort] {
            return ProxyState{running->value(), systemProxy->value().a, systemProxy->value().b,
                              mixedPort->value()};
        },
        running, systemProxy, mixedPort);

    auto *appSetting = config.appSetting();
    auto *overrideTestUrl = config.overrideTestUrl();
    // Shared by the test URL and delay families: the first part is the override flag, the second
    // the application's test URL.
    m_testUrlSettings = derive<VM2<bool, QString>>(
        this,
        [overrideTestUrl, appSetting] {
            return VM2<bool, QString>{overrideTestUrl->value(), appSetting->value().testUrl};
        },
        overrideTestUrl, appSetting);

    auto *groups = m_currentGroups;
    auto *selected = m_selectedMap;
    GlobalState *state = &m_state;
    // The tray gets the port from the settings, while the port resolved above goes to the proxy
    // state. Its brightness is the platform's and ignores the theme mode chosen in the
    // application.
    m_trayState = derive<TrayState>(
        this,
        [running, network, patch, appSetting, groups, platform, selected, state] {
            TrayState tray;
            tray.mode = patch->value().mode;
            tray.port = patch->value().mixedPort;
            tray.tunEnable = patch->value().tun.enable;
            tray.autoLaunch = appSetting->value().autoLaunch;
            tray.locale = appSetting->value().locale;
            tray.systemProxy = network->value().systemProxy;
            tray.isStart = running->value();
            tray.brightness = platform->value();
            tray.groups = groups->value().value;
            tray.selectedMap = selected->value();
            tray.wakelockEnabled = state->wakelockState();
            return tray;
        },
        running, network, patch, appSetting, groups, platform, selected);
    // The wakelock state is no cell and cannot be listed as an input, so its change signal is
    // attached separately. Without this the tray would keep the old value until some other input
    // changed.
    m_trayState->watch(state, &GlobalState::wakelockStateChanged);
}

// Derives the three values handed to the core, split by what a change costs: a full setup, an
// update of the running core, or the state sent along. Needs only m_currentProfile from the
// earlier steps.
void ViewState::buildCoreCells(ConfigCells &config)
{
    auto *currentId = config.currentProfileId();
    auto *scripts = config.scriptState();
    auto *overrideDns = config.overrideDns();
    auto *patch = config.patchClashConfig();
    m_needSetup = derive<NeedSetup>(
        this,
        [currentId, scripts, overrideDns, patch] {
            // There may be no current script, hence the null test. Taking just the text means that
            // renaming a script does not ask for a new setup.
            const Script *script = scripts->value().currentScript();
            return NeedSetup{
                currentId->value(), script ? std::optional<QString>(script->content) : std::nullopt,
                overrideDns->value() ? std::optional<Dns>(patch->value().dns) : std::nullopt};
        },
        currentId, scripts, overrideDns, patch);

    auto *network = config.networkSetting();
    // The route mode lives in the network settings, not in the patch configuration, so both are
    // inputs.
    m_updateParams = derive<UpdateParams>(
        this,
        [network, patch] { return updateParamsOf(patch->value(), network->value().routeMode); },
        network, patch);

    auto *vpn = config.vpnSetting();
    auto *appSetting = config.appSetting();
    auto *profile = m_currentProfile;
    m_coreState = derive<CoreState>(
        this,
        [vpn, network, profile, appSetting] {
            CoreState state;
            state.vpnProps = vpn->value();
            // Must follow the copy of the VPN settings, which would otherwise overwrite the route
            // mode taken from the network settings.
            state.vpnProps.routeMode = network->value().routeMode;
            state.onlyStatisticsProxy = appSetting->value().onlyStatisticsProxy;
            // The id replaces a label that is absent, not one that is empty. Without a profile the
            // name keeps the default of CoreState.
            if (const auto &current = profile->value())
                state.currentProfileName = current->label.value_or(current->id);
            return state;
        },
        vpn, network, profile, appSetting);
}

// Turns an empty URL into no URL before the key is built, so a QML caller passing an empty string
// and a C++ caller passing nothing share one cell.
StateCell *ViewState::delayCell(const QString &proxyName, const QString &testUrl)
{
    return delay(proxyName, testUrl.isEmpty() ? std::nullopt : std::optional<QString>(testUrl));
}
