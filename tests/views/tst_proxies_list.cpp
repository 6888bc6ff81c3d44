/*
 * Checks the list layout of the proxies page at three levels: the plain layout functions,
 * ProxiesListModel, and the loaded screen. ListFixture fills the cells of a standalone world; the
 * source reads from that world, the view model from the source, and the list model from the view
 * model. Folding runs the other way and ends in the unfoldSet of the current profile, while group
 * tests end in a recorded list. The screen tests pass no source to the page, so the fixture must
 * be built before the page and outlive it.
 */
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "standalone_world.h"
#include "state/state.h"
#include "support/accessibility_walk.h"
#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "views/proxies/proxies_list_layout.h"
#include "views/proxies/proxies_list_model.h"
#include "views/proxies/proxies_source.h"
#include "views/proxies/proxies_view_model.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesPlugin)

using namespace ProxiesListLayout;

namespace {
// Makes a visible selector whose members are numbered from 1, so "HK-Auto" with 5 members ends at
// "HK-Auto node 5". Tests rely on these names to tell which card stands where.
Group group(const QString &name, int members)
{
    Group g;
    g.name = name;
    g.type = GroupType::Selector;
    g.hidden = false;
    for (int i = 1; i <= members; ++i)
        g.all.push_back(Proxy{QStringLiteral("%1 node %2").arg(name).arg(i),
                              QStringLiteral("Shadowsocks"), std::nullopt});
    return g;
}

// Spells a layout as one letter per item: H for a header, a dash for a gap, R for a row of cards.
// An unfolded group with two rows reads "H-R-R-", a folded one "H-".
QString kinds(const Layout &layout)
{
    QString out;
    for (const Item &item : layout.items)
        out += item.kind == ItemKind::header ? u'H' : item.kind == ItemKind::gap ? u'-' : u'R';
    return out;
}

// The list layout over a standalone world with two profiles; group tests are recorded.
struct ListFixture {
    // Declaration order matters here: the references bind to the world, and in reverse order the
    // view model goes before the source it reads, and the source before the world.
    StandaloneWorld world;
    GlobalState &state = world.state;
    AppStateCells &app = world.app;
    ConfigCells &config = world.config;
    ViewState &view = world.view;
    QList<QStringList> &tests = world.commands.delayTests;
    std::unique_ptr<ProxiesSource> source;
    ProxiesViewModel viewModel;

    ListFixture()
    {
        Profile first;
        first.id = QStringLiteral("p1");
        Profile second;
        second.id = QStringLiteral("p2");
        // Two profiles are needed to show that folding in one leaves the other alone; both start
        // with an empty unfoldSet, which means every group is folded.
        config.profiles()->setValue({first, second});
        config.currentProfileId()->setValue(first.id);
        // The style is copied, changed in one field and written back, so its other settings keep
        // their values.
        ProxiesStyle style = config.proxiesStyleSetting()->value();
        style.type = ProxiesType::list;
        config.proxiesStyleSetting()->setValue(style);
        // Made here and not as a plain member, so that the profiles and the list style are already
        // in their cells when the source is built.
        source = std::make_unique<ProxiesSource>(world.context);
        ProxiesSource::setProcessInstance(source.get());
        app.groups()->setValue({group("HK-Auto", 5), group("Auto-HK", 2), group("Video", 1)});
        viewModel.setSource(source.get());
        viewModel.setViewWidth(900); // three columns
        viewModel.setBodyMediumHeight(20);
        viewModel.setBodySmallHeight(16);
        viewModel.setLabelSmallHeight(16);
    }
    // Runs before the members are destroyed, so no later reader finds a pointer to a dead source.
    ~ListFixture() { ProxiesSource::setProcessInstance(nullptr); }

    // Reads the stored profile itself, not the view model, so a test sees what was really saved.
    // The index must be 0 or 1, as it is not checked.
    OrderedSet<QString> unfolded(int profile) const
    {
        return config.profiles()->value()[static_cast<size_t>(profile)].unfoldSet;
    }
};
} // namespace

class TestProxiesList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
    }

    // Five proxies in three columns: two rows, the second with two cards and one empty cell;
    // a folded group is its header and a gap; offsets sum the heights above each header.
    void layoutItems()
    {
        // The groups are given as name, number of cards and unfolded or not. C is unfolded but
        // empty and so looks like the folded B: a header and its gap.
        const Layout layout = build({{"A", 5, true}, {"B", 4, false}, {"C", 0, true}}, 3, 60, 100);
        QCOMPARE(kinds(layout), QStringLiteral("H-R-R-H-H-"));
        // Gaps are items too, so A's rows are items 2 and 4. The second starts at card 3 and holds
        // the remaining 5 - 3 = 2.
        QCOMPARE(layout.items[2].cards, 3);
        QCOMPARE(layout.items[4].first, 3);
        QCOMPARE(layout.items[4].cards, 2);
        // With headers of 60, cards of 100 and gaps of 8, A takes 60 + 2 * 100 + 3 * 8 = 284. B
        // adds 60 + 8 to reach 352, and C the same to end at 420.
        QCOMPARE(layout.headerOffsets, (std::vector<double>{0, 284, 352}));
        QCOMPARE(layout.extent, 420.0);
        // The header is the two text heights plus 24: 24 + 20 + 24 = 68.
        QCOMPARE(headerHeight(24, 20), 68.0);
    }

    void pinned_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("push");
        // Headers at 0, 200 and 500, each 60 high.
        QTest::newRow("top") << 0.0 << 0 << 0.0;
        // The next header is 100 away, more than the 60 of the pinned one, so the two do not touch
        // yet.
        QTest::newRow("inside the first group") << 100.0 << 0 << 0.0;
        // The header at 200 is 10 away from position 190, so it overlaps the pinned one by 60 - 10
        // = 50, and that is the push.
        QTest::newRow("next header 10 below") << 190.0 << 0 << 50.0;
        // The edge of the rule: 200 - 140 = 60 is exactly one header, so they touch without
        // overlapping.
        QTest::newRow("next header exactly one header below") << 140.0 << 0 << 0.0;
        // A header becomes the pinned one at its own offset, not just after it, and the push falls
        // back to zero.
        QTest::newRow("at the second") << 200.0 << 1 << 0.0;
        QTest::newRow("past the last") << 900.0 << 2 << 0.0;
        // Above the first header nothing is pinned, which -1 says; a list without headers gives
        // the same answer.
        QTest::newRow("before the first") << -5.0 << -1 << 0.0;
    }
    void pinned()
    {
        QFETCH(double, position);
        const Pinned got = pinnedHeader({0, 200, 500}, position, 60);
        QTEST(got.index, "index");
        QTEST(got.push, "push");
        QCOMPARE(pinnedHeader({}, 10, 60).index, -1);
    }

    // The first matching entry in map order gives the icon, matching anywhere and
    // case-sensitively; a pattern that does not compile is skipped; without a match the
    // group's own icon.
    void icons()
    {
        // The broken pattern stands first so that each lookup has to get past it. "HK-Auto" fits
        // both other entries, and the earlier one wins; "Auto-HK" fails the anchored one and falls
        // through to the last.
        const OrderedMap<QString> map{{QStringLiteral("(broken"), QStringLiteral("x")},
                                      {QStringLiteral("^HK"), QStringLiteral("hk.png")},
                                      {QStringLiteral("HK"), QStringLiteral("any-hk.png")}};
        QCOMPARE(groupIcon(map, QStringLiteral("HK-Auto"), QStringLiteral("own")),
                 QStringLiteral("hk.png"));
        QCOMPARE(groupIcon(map, QStringLiteral("Auto-HK"), QStringLiteral("own")),
                 QStringLiteral("any-hk.png"));
        QCOMPARE(groupIcon(map, QStringLiteral("Video"), QStringLiteral("own")),
                 QStringLiteral("own"));
        QCOMPARE(groupIcon({{QStringLiteral("^HK"), QStringLiteral("hk.png")}},
                           QStringLiteral("Auto-HK"), QStringLiteral("own")),
                 QStringLiteral("own"));
    }

    // Folding is kept in the current profile only; the items follow.
    void foldingPerProfile()
    {
        ListFixture f;
        ProxiesListModel model;
        QAbstractItemModelTester tester(&model);
        model.setTitleMediumHeight(24);
        model.setBodyMediumHeight(20);
        model.setViewModel(&f.viewModel);
        QCOMPARE(model.rowCount(), 6); // three headers, three gaps
        model.toggle(QStringLiteral("HK-Auto"));
        QCOMPARE(f.unfolded(0), OrderedSet<QString>{QStringLiteral("HK-Auto")});
        QCOMPARE(f.unfolded(1), OrderedSet<QString>{});
        QCOMPARE(kinds(model.layout()), QStringLiteral("H-R-R-H-H-"));
        // Row 4 is the second card row (header, gap, row, gap, row). Its data is filled up to the
        // three columns, so the last of the three entries is marked empty, and the first is the
        // group's fourth proxy.
        const QVariantList second = model.index(4).data(ProxiesListModel::CardDataRole).toList();
        QCOMPARE(second.size(), 3);
        QVERIFY(second[2].toMap().value(QStringLiteral("empty")).toBool());
        QCOMPARE(second[0].toMap().value(QStringLiteral("name")).toString(),
                 QStringLiteral("HK-Auto node 4"));

        // Changing the current profile is enough to rebuild the items: the second profile has
        // nothing unfolded, so just headers and gaps remain.
        f.config.currentProfileId()->setValue(QStringLiteral("p2"));
        QCOMPARE(kinds(model.layout()), QStringLiteral("H-H-H-"));
        model.toggle(QStringLiteral("Video"));
        QCOMPARE(f.unfolded(0), OrderedSet<QString>{QStringLiteral("HK-Auto")});
        QCOMPARE(f.unfolded(1), OrderedSet<QString>{QStringLiteral("Video")});
        // Toggling again removes the name from the set, so no trace of a folded group is left
        // behind.
        model.toggle(QStringLiteral("Video"));
        QCOMPARE(f.unfolded(1), OrderedSet<QString>{});
    }

    // A header's test runs the group's proxies once at a time; a folded group scrolls to its
    // header; the list cannot scroll without extent.
    void headerActions()
    {
        ListFixture f;
        ProxiesListModel model;
        model.setTitleMediumHeight(24);
        model.setBodyMediumHeight(20);
        model.setViewModel(&f.viewModel);
        // The group is still folded here: a test does not depend on its cards being shown.
        model.delayTest(QStringLiteral("Auto-HK"));
        QTRY_COMPARE(f.tests.size(), 1);
        QCOMPARE(f.tests[0], (QStringList{"Auto-HK node 1", "Auto-HK node 2"}));
        // The second argument is how far the list can scroll. The 1000 is ample, so the header's
        // offset comes back as it is.
        QCOMPARE(model.scrollTarget(QStringLiteral("Video"), 1000),
                 model.layout().headerOffsets[2]);
        // A result of -1 stands for "do not scroll", because 0 is itself a valid offset.
        QCOMPARE(model.scrollTarget(QStringLiteral("Video"), 0), -1.0);
    }

    // The screen in the list layout: headers, the pinned header, folding by a tap; no warning.
    // The pinned header lies where the list's headers lie and is as wide, its fold button in
    // line with theirs; a reader gets each group's header once, while the list is at its top
    // and scrolled.
    void pinnedHeaderLinesUpAndIsReadOnce()
    {
        ListFixture f;
        // Thirty proxies make the unfolded first group tall enough to scroll by 150 further down.
        f.app.groups()->setValue({group("HK-Auto", 30), group("Auto-HK", 2), group("Video", 1)});
        ScreenHarness screen;
        QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Proxies/ProxiesView.qml"),
                                {1280, 800}));
        // No assistive tool runs during the test, so accessibility is switched on by hand before
        // the tree is read.
        QAccessible::setActive(true);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxiesList")));
        QQuickItem *list = screen.find(QStringLiteral("proxiesList"));
        QQuickItem *pinned = screen.find(QStringLiteral("pinnedHeader"));
        // The pinned header and the list's headers have different parents, so their boxes can be
        // compared in scene coordinates alone.
        const auto sceneBox = [](QQuickItem *item) {
            return item->mapRectToScene({0, 0, item->width(), item->height()});
        };
        // Gathers messages instead of failing at once: the QtTest macros leave the enclosing
        // function with a plain return, which a lambda that returns a list cannot do. It also lets
        // one run report both scroll positions.
        const auto check = [&](const char *when) {
            QStringList faults;
            const QRectF pinnedCard =
                sceneBox(ScreenHarness::findIn(pinned, QStringLiteral("listHeaderCard")));
            const QRectF pinnedFold =
                sceneBox(ScreenHarness::findIn(pinned, QStringLiteral("foldButton")));
            for (QQuickItem *card : itemsNamed(list, u"listHeaderCard")) {
                if (!card->isVisible())
                    continue;
                const QRectF box = sceneBox(card);
                QQuickItem *fold = ScreenHarness::findIn(card, QStringLiteral("foldButton"));
                // The fold buttons are compared by their right edges, the cards by left edge and
                // width; all three must agree exactly.
                if (box.left() != pinnedCard.left() || box.width() != pinnedCard.width() ||
                    sceneBox(fold).right() != pinnedFold.right())
                    faults << QStringLiteral("%1: header at %2 wide %3, pinned at %4 wide %5")
                                  .arg(QLatin1String(when))
                                  .arg(box.left())
                                  .arg(box.width())
                                  .arg(pinnedCard.left())
                                  .arg(pinnedCard.width());
            }
            QStringList read;
            // The pinned card and the list's cards share one object name, so a group offered by
            // both shows up twice here.
            for (const AccessibleNode &node : accessibleTree(screen.window())) {
                if (node.item() && node.item()->objectName() == QLatin1String("listHeaderCard"))
                    read << node.name;
            }
            QStringList unique = read;
            // Removing duplicates keeps the first of each name and the order, so the lists differ
            // exactly when some header is read more than once.
            unique.removeDuplicates();
            if (unique != read)
                faults << QStringLiteral("%1: headers read: %2")
                              .arg(QLatin1String(when), read.join(QStringLiteral(", ")));
            // Without this check an empty reading would pass, since it has no duplicates either.
            if (!read.contains(QStringLiteral("HK-Auto")) && QLatin1String(when) == "top")
                faults << QStringLiteral("the pinned group is not read");
            return faults;
        };
        QStringList faults = check("top");
        QQuickItem *fold = ScreenHarness::findIn(pinned, QStringLiteral("foldButton"));
        // At the top the pinned header is that of HK-Auto, so this unfolds the group with thirty
        // proxies.
        QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                          fold->mapToScene({fold->width() / 2, fold->height() / 2}).toPoint());
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        list->setProperty("contentY", list->property("contentY").toReal() + 150);
        // Gives the list and the pinned header time to settle after the jump; positions measured
        // too early would be those of the old place.
        QTest::qWait(50);
        faults += check("scrolled");
        // Switched off before the verdict, because a failing check returns at once and would leave
        // it on for the tests that follow.
        QAccessible::setActive(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(screen.clean());
    }

    // Follows one tap from the screen to the stored profile and back: the fold button changes the
    // unfoldSet, and the cards then appear. Narrowing the window afterwards makes the unfolded
    // list lay itself out again before warnings are checked.
    void listScreen()
    {
        ListFixture f;
        ScreenHarness screen;
        QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Proxies/ProxiesView.qml"),
                                {1280, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxiesList")));
        QVERIFY(screen.findVisible(QStringLiteral("pinnedHeader")));
        // The first group's header is the pinned one.
        QQuickItem *fold = ScreenHarness::findIn(screen.find(QStringLiteral("pinnedHeader")),
                                                 QStringLiteral("foldButton"));
        // Stops here if the button is missing; the next statement would use a null pointer.
        QVERIFY(fold);
        QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                          fold->mapToScene({fold->width() / 2, fold->height() / 2}).toPoint());
        QTRY_COMPARE(f.unfolded(0), OrderedSet<QString>{QStringLiteral("HK-Auto")});
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        screen.resize(480, 800);
        QVERIFY(screen.clean());
    }
};

QTEST_MAIN(TestProxiesList)
#include "tst_proxies_list.moc"
