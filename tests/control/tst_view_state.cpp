/*
 * Checks the values that views, tray and core derive from the settings and the app state. A test
 * writes source cells in AppStateCells or ConfigCells, ViewState's cells follow, and spies tell
 * whether a derived cell was heard or stayed silent because its own value did not change.
 * CellOperations make the edits that carry rules of their own, such as unique labels and bounded
 * lists, while some ViewRules functions are called directly with plain values. The state is built
 * first, then the cells, then the view over them; teardown runs the other way.
 */
#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_rules.h"
#include "cells/view_state.h"
#include "state/state.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {
Proxy proxy(const QString &name, const QString &type = QStringLiteral("Shadowsocks"))
{
    return Proxy{name, type, std::nullopt};
}

Group group(const QString &name, GroupType type, ProxyList members,
            std::optional<QString> testUrl = std::nullopt, std::optional<QString> now = {})
{
    Group g;
    g.name = name;
    g.type = type;
    g.all = std::move(members);
    g.testUrl = std::move(testUrl);
    g.now = std::move(now);
    // False rather than unset: in rule mode a group whose flag is unset is left out just like a
    // hidden one, as groupsShownByMode expects.
    g.hidden = false;
    return g;
}

std::vector<PageLabel> labels(const std::vector<NavigationItem> &items)
{
    std::vector<PageLabel> out;
    for (const auto &item : items)
        out.push_back(item.label);
    return out;
}
} // namespace

class TestViewState : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_state = std::make_unique<GlobalState>();
        m_app = std::make_unique<AppStateCells>(*m_state);
        m_config = std::make_unique<ConfigCells>(*m_state);
        m_tickets = true;
        // The view gets a function, not the flag's value, so a test can change m_tickets later and
        // have it read again when the navigation items are rebuilt.
        m_view =
            std::make_unique<ViewState>(*m_state, *m_app, *m_config, [this] { return m_tickets; });
    }

    void cleanup()
    {
        // The view goes first because it was built over the two cell sets, and the state last
        // because the others refer to it.
        m_view.reset();
        m_config.reset();
        m_app.reset();
        m_state.reset();
    }

    void widthClasses_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<bool>("phoneItems");

        // NaN fails every ordered comparison, so a rule that asks only for upper bounds falls
        // through to its last case, desktop.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("before layout") << 0.0 << ViewMode::mobile << true;
        // Both bounds belong to the narrower class: 600 is still mobile and 840 still laptop,
        // while half a unit more moves to the next one.
        QTest::newRow("600") << 600.0 << ViewMode::mobile << true;
        QTest::newRow("600.5") << 600.5 << ViewMode::laptop << false;
        QTest::newRow("840") << 840.0 << ViewMode::laptop << false;
        QTest::newRow("840.5") << 840.5 << ViewMode::desktop << false;
        QTest::newRow("not a number") << nan << ViewMode::desktop << false;
    }

    void widthClasses()
    {
        QFETCH(double, width);
        QFETCH(ViewMode, mode);
        QFETCH(bool, phoneItems);
        m_app->viewSize()->setValue(ViewSize{width, 500});
        QCOMPARE(m_view->viewMode()->value(), mode);
        QCOMPARE(m_view->isMobileView()->value(), mode == ViewMode::mobile);
        // Tickets are a desktop-only item: they show exactly in the wide layout.
        const auto items = labels(m_view->currentNavigationItemsState()->value().value);
        // phoneItems is false for laptop as well as desktop, so tickets must appear from 600.5
        // upwards. This needs m_tickets to be true, as init leaves it.
        QCOMPARE(std::ranges::count(items, PageLabel::tickets) == 0, phoneItems);
        QCOMPARE(m_view->navigationState()->value().viewMode, mode);
    }

    void widthWatchersHearOnlyClassChanges()
    {
        QSignalSpy modeSpy(m_view->viewMode(), &StateCell::valueChanged);
        QSignalSpy mobileSpy(m_view->isMobileView(), &StateCell::valueChanged);
        // Seven sizes cross only two bounds: 700 passes 600 and 1200 passes 840. The view starts
        // as mobile, so 300 and 500 signal nothing, and laptop to desktop leaves isMobileView at
        // false.
        for (double width : {300.0, 500.0, 700.0, 800.0, 820.0, 1200.0, 1300.0})
            m_app->viewSize()->setValue(ViewSize{width, 400});
        QCOMPARE(modeSpy.count(), 2);   // mobile -> laptop -> desktop
        QCOMPARE(mobileSpy.count(), 1); // true -> false
    }

    void familiesGiveOneCellPerArguments()
    {
        const auto url = std::optional<QString>(QStringLiteral("http://127.0.0.1/a"));
        // These comparisons are on pointers, not values: asking twice with equal arguments must
        // give the same cell, so that its watchers share one object.
        QCOMPARE(m_view->proxyCardState(QStringLiteral("HK")),
                 m_view->proxyCardState(QStringLiteral("HK")));
        QVERIFY(m_view->proxyCardState(QStringLiteral("HK")) !=
                m_view->proxyCardState(QStringLiteral("JP")));
        QCOMPARE(m_view->delay(QStringLiteral("HK"), url),
                 m_view->delay(QStringLiteral("HK"), url));
        QVERIFY(m_view->delay(QStringLiteral("HK"), url) !=
                m_view->delay(QStringLiteral("HK"), QStringLiteral("http://127.0.0.1/b")));
        // A missing test URL is a key of its own, apart from a given one.
        QVERIFY(m_view->delay(QStringLiteral("HK"), url) !=
                m_view->delay(QStringLiteral("HK"), std::nullopt));
        QCOMPARE(m_view->isCurrentPage(PageLabel::logs), m_view->isCurrentPage(PageLabel::logs));
        QCOMPARE(m_view->filterGroupsState(QStringLiteral("hk")),
                 m_view->filterGroupsState(QStringLiteral("hk")));
        QCOMPARE(m_view->proxyDesc(proxy(QStringLiteral("A"))),
                 m_view->proxyDesc(proxy(QStringLiteral("A"))));
        // The type is part of the key along with the name, since the description shows it.
        QVERIFY(m_view->proxyDesc(proxy(QStringLiteral("A"))) !=
                m_view->proxyDesc(proxy(QStringLiteral("A"), QStringLiteral("Vmess"))));
        QCOMPARE(m_view->colorScheme(Brightness::dark), m_view->colorScheme(Brightness::dark));
        QVERIFY(m_view->colorScheme(Brightness::dark) != m_view->colorScheme(Brightness::light));
        // delayCell takes a plain string, and an empty one stands for no test URL, so it leads to
        // the same cell as nullopt.
        QCOMPARE(m_view->delayCell(QStringLiteral("HK"), QString()),
                 m_view->delay(QStringLiteral("HK"), std::nullopt));
    }

    // Outer -> Middle (URL test, the core's choice) -> Inner (the stored choice) -> a proxy.
    void proxyCardThroughNestedGroups()
    {
        const QString innerUrl = QStringLiteral("http://127.0.0.1/inner");
        m_app->groups()->setValue({
            group(QStringLiteral("Outer"), GroupType::Selector,
                  {proxy(QStringLiteral("Middle"), QStringLiteral("URLTest")),
                   proxy(QStringLiteral("DIRECT"), QStringLiteral("Direct"))},
                  QStringLiteral("http://127.0.0.1/outer")),
            group(QStringLiteral("Middle"), GroupType::URLTest,
                  {proxy(QStringLiteral("Inner"), QStringLiteral("Selector"))},
                  QStringLiteral("http://127.0.0.1/middle"), QStringLiteral("Inner")),
            group(QStringLiteral("Inner"), GroupType::Selector,
                  {proxy(QStringLiteral("HK 1")), proxy(QStringLiteral("HK 2"))}, innerUrl),
        });
        Profile profile;
        profile.id = QStringLiteral("p1");
        // Only Outer and Inner have a stored choice. Middle has none, so the walk there takes the
        // group's now value, Inner.
        profile.selectedMap.insert(QStringLiteral("Outer"), QStringLiteral("Middle"));
        profile.selectedMap.insert(QStringLiteral("Inner"), QStringLiteral("HK 2"));
        CellOperations::setProfile(*m_config->profiles(), profile);
        m_config->currentProfileId()->setValue(QStringLiteral("p1"));

        auto *card = m_view->proxyCardState(QStringLiteral("Outer"));
        // The name and the URL both come from the end of the walk: Inner chooses HK 2, and Inner's
        // test URL is used instead of Outer's or Middle's.
        QCOMPARE(card->value(), (ProxyCardState{QStringLiteral("HK 2"), innerUrl}));
        // HK 1 is no group, so there is nothing to walk: it stands for itself and brings no test
        // URL.
        QCOMPARE(m_view->proxyCardState(QStringLiteral("HK 1"))->value(),
                 (ProxyCardState{QStringLiteral("HK 1"), std::nullopt}));
        // The description keeps Middle's own type and puts the proxy at the end of its chain in
        // parentheses, not the next group, Inner.
        QCOMPARE(
            m_view->proxyDesc(proxy(QStringLiteral("Middle"), QStringLiteral("URLTest")))->value(),
            QStringLiteral("URLTest(HK 2)"));

        // The delay of the card is looked up under the innermost group's test URL.
        m_config->overrideTestUrl()->setValue(false);
        auto *delay = m_view->delay(QStringLiteral("Outer"), std::nullopt);
        DelayMap delays;
        // Delays are kept by test URL first and proxy name second. Both proxies get different
        // values under one URL, so the result tells which proxy was looked up: 80 means HK 2.
        delays[innerUrl][QStringLiteral("HK 1")] = 120;
        delays[innerUrl][QStringLiteral("HK 2")] = 80;
        m_app->delayDataSource()->setValue(delays);
        QCOMPARE(delay->value(), std::optional<int>(80));

        QSignalSpy cardSpy(card, &StateCell::valueChanged);
        QSignalSpy delaySpy(delay, &StateCell::valueChanged);
        // The same id makes setProfile replace the stored profile. One choice changes two groups
        // below Outer, yet the card must follow to HK 1 and the delay from 80 to 120, with one
        // signal from each.
        profile.selectedMap.insert(QStringLiteral("Inner"), QStringLiteral("HK 1"));
        CellOperations::setProfile(*m_config->profiles(), profile);
        QCOMPARE(card->value().proxyName, QStringLiteral("HK 1"));
        QCOMPARE(cardSpy.count(), 1);
        QCOMPARE(delay->value(), std::optional<int>(120));
        QCOMPARE(delaySpy.count(), 1);

        // With the test URL overridden, the application's test URL is the one looked up.
        m_config->overrideTestUrl()->setValue(true);
        // Delays were stored under innerUrl alone, so a lookup under the application's URL finds
        // nothing.
        QCOMPARE(delay->value(), std::nullopt);
        m_config->overrideTestUrl()->setValue(false);
        QCOMPARE(m_view->realTestUrl(QStringLiteral("http://127.0.0.1/x"))->value(),
                 QStringLiteral("http://127.0.0.1/x"));
    }

    void cellsAreHeardOnlyWhenTheirValueChanges()
    {
        m_app->groups()->setValue(
            {group(QStringLiteral("G"), GroupType::Selector,
                   {proxy(QStringLiteral("a")), proxy(QStringLiteral("b"))})});
        auto *list = m_view->proxiesListState();
        auto *startButton = m_view->startButtonSelectorState();
        QSignalSpy listSpy(list, &StateCell::valueChanged);
        QSignalSpy startSpy(startButton, &StateCell::valueChanged);

        // An equal list of groups, built anew: the mirror cell hears it, the view does not.
        m_app->groups()->setValue(std::vector<Group>(m_app->groups()->value()));
        // Neither cell may depend on the run time's value: it moves twice here and both spies must
        // stay at zero.
        m_app->runTime()->setValue(1000);
        m_app->runTime()->setValue(2000);
        QCOMPARE(listSpy.count(), 0);
        QCOMPARE(startSpy.count(), 0);

        // The sort counter is part of the list's state, so raising it is heard even though the
        // groups are the same.
        m_app->sortNum()->setValue(1);
        QCOMPARE(listSpy.count(), 1);
        m_app->init()->setValue(true);
        QCOMPARE(startSpy.count(), 1);
        QCOMPARE(startButton->value(), (StartButtonSelectorState{true, false}));

        // The query ignores case: A matches the proxy a and drops b, which leaves one of two. The
        // group itself stays, so the tab names still hold G.
        m_app->query()->setValue(QStringLiteral("A"));
        QCOMPARE(list->value().groups.at(0).all.size(), qsizetype(1));
        QCOMPARE(m_view->proxiesTabControllerState()->value().a, QStringList{"G"});
    }

    void groupsShownByMode_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QStringList>("names");
        // Rule mode leaves out GLOBAL, the hidden group and the one whose flag is unset; the rest
        // keep their order.
        QTest::newRow("rule") << Mode::rule << QStringList{"Proxy", "Auto"};
        // Global mode shows hidden groups as well and moves GLOBAL to the front, although it comes
        // second in the input.
        QTest::newRow("global") << Mode::global
                                << QStringList{"GLOBAL", "Proxy", "Auto", "Hidden", "Unflagged"};
        QTest::newRow("direct") << Mode::direct << QStringList{};
    }

    void groupsShownByMode()
    {
        QFETCH(Mode, mode);
        QFETCH(QStringList, names);
        Group hidden = group(QStringLiteral("Hidden"), GroupType::Selector, {});
        hidden.hidden = true;
        Group unflagged = group(QStringLiteral("Unflagged"), GroupType::Selector, {});
        unflagged.hidden.reset();
        const std::vector<Group> groups{group(QStringLiteral("Proxy"), GroupType::Selector, {}),
                                        group(QStringLiteral("GLOBAL"), GroupType::Selector, {}),
                                        group(QStringLiteral("Auto"), GroupType::URLTest, {}),
                                        hidden, unflagged};
        QStringList shown;
        for (const Group &g : ViewRules::currentGroups(groups, mode).value)
            shown << g.name;
        QCOMPARE(shown, names);
    }

    void proxiesColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<ProxiesLayout>("layout");
        QTest::addColumn<int>("columns");
        // The rows fit one column for each started 300 of width, at least two, then one more for
        // tight and one fewer for loose. At 900 that is 3; at 901 it is 4, which tight raises to
        // 5.
        QTest::newRow("0 standard") << 0.0 << ProxiesLayout::standard << 2;
        QTest::newRow("0 loose") << 0.0 << ProxiesLayout::loose << 1;
        QTest::newRow("0 tight") << 0.0 << ProxiesLayout::tight << 3;
        QTest::newRow("700 standard") << 700.0 << ProxiesLayout::standard << 3;
        QTest::newRow("900 standard") << 900.0 << ProxiesLayout::standard << 3;
        QTest::newRow("901 tight") << 901.0 << ProxiesLayout::tight << 5;
    }

    void proxiesColumns()
    {
        QFETCH(double, width);
        QFETCH(ProxiesLayout, layout);
        QFETCH(int, columns);
        QCOMPARE(ViewRules::proxiesColumns(width, layout), columns);
    }

    void navigationDashboardAndSystemCells()
    {
        // A current page that is not among the items gives index 0.
        m_tickets = false;
        // m_tickets is a plain member that signals nothing, so the items change only when a cell
        // they depend on does. Without this line the old list could still hold tickets.
        m_app->init()->setValue(true); // the items are built again
        m_app->viewSize()->setValue(ViewSize{1200, 800});
        m_app->currentPageLabel()->setValue(PageLabel::tickets);
        QCOMPARE(m_view->navigationState()->value().currentIndex, 0);
        m_app->currentPageLabel()->setValue(PageLabel::tools);
        // A page that is among the items gives its own position. Being above 0, it tells a real
        // match from the fallback just checked.
        QVERIFY(m_view->navigationState()->value().currentIndex > 0);
        QVERIFY(m_view->isCurrentPage(PageLabel::tools)->value());

        CellOperations::updateAppSetting(*m_config->appSetting(), [](AppSettingProps p) {
            p.dashboardWidgets = {DashboardWidget::networkDetection, DashboardWidget::trafficUsage};
            return p;
        });
        // The setting names two widgets and the state gives three: the start button is added at
        // the end and need not be stored.
        QCOMPARE(m_view->dashboardState()->value().dashboardWidgets,
                 (std::vector<DashboardWidget>{DashboardWidget::networkDetection,
                                               DashboardWidget::trafficUsage,
                                               DashboardWidget::startButton}));
        CellOperations::increment(*m_app->checkIpNum());
        QCOMPARE(m_view->checkIp()->value(), (VM2<int, bool>{1, true}));

        ThemeProps theme = m_config->themeSetting()->value();
        // Only in system mode does the brightness come from the platform value, so the mode is set
        // before that value is switched both ways.
        theme.themeMode = ThemeMode::system;
        m_config->themeSetting()->setValue(theme);
        m_app->systemBrightness()->setValue(Brightness::dark);
        QCOMPARE(m_view->currentBrightness()->value(), Brightness::dark);
        m_app->systemBrightness()->setValue(Brightness::light);
        QCOMPARE(m_view->currentBrightness()->value(), Brightness::light);

        // TUN really on counts only while the core runs.
        m_app->realTunEnable()->setValue(true);
        QCOMPARE(m_view->autoSetSystemDnsState()->value().a, false);
        // A run time of 0 already counts as running: what matters is that the optional holds a
        // value, not that it is above zero.
        m_app->runTime()->setValue(0);
        QCOMPARE(m_view->autoSetSystemDnsState()->value().a, true);
        QCOMPARE(m_view->proxyState()->value().isStart, true);
        QCOMPARE(m_view->proxyState()->value().port,
                 m_config->patchClashConfig()->value().mixedPort);
        QCOMPARE(m_view->trayState()->value().isStart, true);

        QObject controller;
        m_state->setAppController(&controller);
        // The wakelock is switched through GlobalState itself and not through a cell, and the
        // tray's cell must show it all the same.
        m_state->updateWakelockState(true);
        QVERIFY(m_view->trayState()->value().wakelockEnabled);
    }

    void hotKeyBindings()
    {
        auto *mode = m_view->hotKeyAction(HotAction::mode);
        QCOMPARE(mode, m_view->hotKeyAction(HotAction::mode));
        // With no stored binding the cell still gives a value for its action, with no key and no
        // modifiers, so readers need no special case.
        QCOMPARE(mode->value(), (HotKeyAction{HotAction::mode, std::nullopt, {}}));
        QSignalSpy spy(mode, &StateCell::valueChanged);
        HotKeyAction binding{HotAction::mode, 77, {}};
        // The cell picks the entry for its own action wherever it stands in the list; here it is
        // the second.
        m_config->hotKeyActions()->setValue({HotKeyAction{HotAction::start, 65, {}}, binding});
        QCOMPARE(mode->value(), binding);
        // Another action's binding changes: this one is not heard.
        m_config->hotKeyActions()->setValue({HotKeyAction{HotAction::start, 66, {}}, binding});
        // The single signal is from the first list. The second list changes only the start key,
        // from 65 to 66, and the mode binding compares equal.
        QCOMPARE(spy.count(), 1);
    }

    void colorSchemeSeeds()
    {
        // accentColor is a plain field that cannot signal, so it is set before the colour cells
        // are asked for.
        m_state->accentColor = 0xFF3366CC;
        auto *stored = m_view->colorScheme(Brightness::light);
        // The last argument makes the cell pass over the stored colour and use the accent. The
        // cell above leaves it out and must not pick up the accent.
        auto *ignoring = m_view->colorScheme(Brightness::light, std::nullopt, true);
        QCOMPARE(ignoring->value(),
                 theme::ColorScheme::generate(0xFF3366CC, theme::SchemeVariant::content, false));
        QCOMPARE(stored->value(),
                 theme::ColorScheme::generate(0xFF00796B, theme::SchemeVariant::content, false));
        // The colours passed in all differ, so the result names its source. With no explicit
        // colour and the stored one ignored, the accent 0xFF445566 wins over both the stored
        // colour and the last fallback.
        QCOMPARE(ViewRules::schemeSeed(std::nullopt, true, 0xFF112233, 0xFF445566, 0xFF778899),
                 0xFF445566u);
        // An explicit colour comes before the stored one when nothing is to be ignored.
        QCOMPARE(ViewRules::schemeSeed(0xFFABCDEF, false, 0xFF112233, std::nullopt, 0xFF778899),
                 0xFFABCDEFu);
    }

    void profileLabelsStayUnique_data()
    {
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<QString>>("stored");
        // Home belongs to p1 and Home(1) to p2, so the first free number is 2.
        QTest::newRow("taken twice")
            << std::optional<QString>("Home") << "p3" << std::optional<QString>("Home(2)");
        QTest::newRow("free") << std::optional<QString>("Work") << "p3"
                              << std::optional<QString>("Work");
        // A profile's own stored label is no clash; otherwise each save of p1 would rename it.
        QTest::newRow("same profile keeps its label")
            << std::optional<QString>("Home") << "p1" << std::optional<QString>("Home");
        // Without a label the id is what gets checked for a clash. p3 is free, so the label stays
        // unset; in the next row the id Home is taken, so a numbered label is stored.
        QTest::newRow("no label") << std::optional<QString>() << "p3" << std::optional<QString>();
        QTest::newRow("no label, id is a label")
            << std::optional<QString>() << "Home" << std::optional<QString>("Home(2)");
    }

    void profileLabelsStayUnique()
    {
        QFETCH(std::optional<QString>, label);
        QFETCH(QString, id);
        QFETCH(std::optional<QString>, stored);
        Profile home;
        home.id = QStringLiteral("p1");
        home.label = QStringLiteral("Home");
        Profile home1;
        home1.id = QStringLiteral("p2");
        home1.label = QStringLiteral("Home(1)");
        m_config->profiles()->setValue({home, home1});
        Profile next;
        next.id = id;
        next.label = label;
        // Set on purpose: setProfile must store the profile with this flag cleared, as the last
        // check expects.
        next.isUpdating = true;
        CellOperations::setProfile(*m_config->profiles(), next);
        const auto &profiles = m_state->config().profiles;
        const auto found = std::ranges::find(profiles, id, &Profile::id);
        QVERIFY(found != profiles.end());
        QCOMPARE(found->label, stored);
        QVERIFY(!found->isUpdating);
    }

    void updateOperations()
    {
        // The callback's false does not survive: updateAppSetting stores the record with
        // minimizeOnExit true whatever the callback returned here.
        CellOperations::updateAppSetting(*m_config->appSetting(), [](AppSettingProps p) {
            p.minimizeOnExit = false;
            return p;
        });
        QVERIFY(m_state->config().appSetting.minimizeOnExit);

        QSignalSpy patchSpy(m_config->patchClashConfig(), &StateCell::valueChanged);
        // A callback that returns nullopt calls the update off, so nothing is written and no
        // watcher runs.
        CellOperations::updatePatchClashConfig(
            *m_config->patchClashConfig(),
            [](const ClashConfig &) -> std::optional<ClashConfig> { return std::nullopt; });
        QCOMPARE(patchSpy.count(), 0);
    }

    // What reaches the core: a full apply on a new profile, script text or overridden DNS; a
    // live update on the live overrides; a state action on the VPN settings and profile name.
    void coreCells()
    {
        Profile profile;
        profile.id = QStringLiteral("p1");
        profile.label = QStringLiteral("Work");
        m_config->profiles()->setValue({profile});
        m_config->currentProfileId()->setValue(profile.id);
        // The spies are attached after the profile is in place, so the counts below start from
        // zero with p1 already current.
        QSignalSpy setupSpy(m_view->needSetup(), &StateCell::valueChanged);
        QSignalSpy updateSpy(m_view->updateParams(), &StateCell::valueChanged);
        QSignalSpy stateSpy(m_view->coreState(), &StateCell::valueChanged);

        // The same profile again, or DNS changed while it is not overridden: nothing.
        m_config->currentProfileId()->setValue(QStringLiteral("p1"));
        ClashConfig patch = m_config->patchClashConfig()->value();
        patch.dns.nameserver = QStringList{QStringLiteral("9.9.9.9")};
        m_config->patchClashConfig()->setValue(patch);
        QCOMPARE(setupSpy.count(), 0);
        QCOMPARE(updateSpy.count(), 0);
        m_config->overrideDns()->setValue(true);
        // The nameserver changed earlier without a signal. Switching the override on is what makes
        // it matter, and the cell then carries the DNS settings edited before.
        QCOMPARE(setupSpy.count(), 1);
        QCOMPARE(m_view->needSetup()->value().c, std::optional<Dns>(patch.dns));

        ScriptProps scripts;
        scripts.scripts.push_back(Script{QStringLiteral("s"),
                                         QStringLiteral("S"),
                                         QStringLiteral("function main(c) { return c; }"),
                                         {}});
        scripts.currentId = QStringLiteral("s");
        m_config->scriptState()->setValue(scripts);
        QCOMPARE(setupSpy.count(), 2);
        // The script keeps its id and only its text changes. That must raise the count from 2 to
        // 3, or an edited script would not reach the core.
        scripts.scripts[0].content = QStringLiteral("function main(c) { return null; }");
        m_config->scriptState()->setValue(scripts);
        QCOMPARE(setupSpy.count(), 3);

        patch.mixedPort = 7999;
        patch.tun.enable = true;
        // Port and TUN change in one write of the whole record, so the live update is heard once,
        // not once per field.
        m_config->patchClashConfig()->setValue(patch);
        QCOMPARE(updateSpy.count(), 1);
        const UpdateParams params = m_view->updateParams()->value();
        QCOMPARE(params.mixedPort, 7999);
        QVERIFY(params.tun.enable);
        QVERIFY(params.tun.autoRoute);

        QCOMPARE(m_view->coreState()->value().currentProfileName, QStringLiteral("Work"));
        NetworkProps network = m_config->networkSetting()->value();
        network.routeMode = RouteMode::bypassPrivate;
        m_config->networkSetting()->setValue(network);
        // One signal since the start of the test: the edits to DNS, scripts, port and TUN did not
        // touch this cell, only the route mode did.
        QCOMPARE(stateSpy.count(), 1);
        QCOMPARE(m_view->coreState()->value().vpnProps.routeMode, RouteMode::bypassPrivate);
        QVERIFY(m_view->coreState()->value().bypassDomain.isEmpty());
        // Still 3 after the port, TUN and network edits: none of them asks for a full apply.
        QCOMPARE(setupSpy.count(), 3);
    }

    void boundedLists()
    {
        auto *logs = m_app->logs();
        // One entry more than the bound of 1000: the oldest, 0, is dropped and the list begins
        // with 1.
        for (int i = 0; i < 1001; ++i)
            CellOperations::append(*logs, Log::app(QString::number(i)));
        QCOMPARE(m_state->appState().logs.size(), std::size_t(1000));
        QCOMPARE(logs->value()[0].payload, QStringLiteral("1"));
        // The empty list brings a smaller bound with it, so of the 600 entries appended next only
        // 500 remain.
        CellOperations::replaceWithEmpty(*logs, AppState::profileChangeBound);
        for (int i = 0; i < 600; ++i)
            CellOperations::append(*logs, Log::app(QString::number(i)));
        QCOMPARE(logs->value().size(), std::size_t(500));

        auto *traffics = m_app->traffics();
        CellOperations::append(*traffics, Traffic{});
        // Taken before the clearing on purpose: clearShared empties the store in place, so a list
        // handed out earlier becomes empty too. Code that needs the old entries must copy them
        // first.
        const FixedList<Traffic> earlier = traffics->value();
        CellOperations::clearShared(*traffics);
        QVERIFY(earlier.empty()); // the store is shared
        QCOMPARE(traffics->value().maxLength(), AppState::trafficsBound);

        QSignalSpy ipSpy(m_app->localIp(), &StateCell::valueChanged);
        // Setting the address it already has must stay silent, so watchers do not react to a
        // repeated report.
        CellOperations::setLocalIp(*m_app->localIp(), *m_state, m_app->localIp()->value());
        QCOMPARE(ipSpy.count(), 0);
    }

private:
    // Declared in order of dependence: members are destroyed in reverse, so the view would go
    // first and the state last even without cleanup.
    std::unique_ptr<GlobalState> m_state;
    std::unique_ptr<AppStateCells> m_app;
    std::unique_ptr<ConfigCells> m_config;
    std::unique_ptr<ViewState> m_view;
    bool m_tickets = true;
};

QTEST_GUILESS_MAIN(TestViewState)
#include "tst_view_state.moc"
