#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/accessibility_walk.h"
#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "views/proxies/delay_marks.h"
#include "views/proxies/proxies_source.h"
#include "views/proxies/proxies_view_model.h"
#include "views/proxies/proxy_card_rows_model.h"
#include "views/proxies/proxy_card_rules.h"
#include "views/proxies/proxy_group_model.h"
#include "views/proxies/proxy_pages_model.h"
#include "widgets/style/clip_area.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlIncubationController>
#include <QQuickStyle>
#include <QSet>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesPlugin)

using DelayKind = ProxyCardRules::DelayKind;
using OptInt = std::optional<int>;
using OptString = std::optional<QString>;

Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(OptString)
Q_DECLARE_METATYPE(GroupType)
Q_DECLARE_METATYPE(ProxyCardType)
Q_DECLARE_METATYPE(ProxyCardRules::GridStep)

namespace {
const QString kViewUrl = QStringLiteral("qrc:/qt/qml/Tavrix/Views/Proxies/ProxiesView.qml");
const QString kAppUrl = QStringLiteral("https://www.gstatic.com/generate_204");

Proxy proxy(const QString &name, const QString &type = QStringLiteral("Shadowsocks"))
{
    return Proxy{name, type, std::nullopt};
}

Group group(const QString &name, GroupType type, ProxyList all, OptString now = {},
            OptString testUrl = {})
{
    Group g;
    g.name = name;
    g.type = type;
    g.all = std::move(all);
    g.now = std::move(now);
    g.hidden = false;
    g.testUrl = std::move(testUrl);
    return g;
}

ProxyList nodes(const QString &prefix, int count)
{
    ProxyList out;
    for (int i = 1; i <= count; ++i)
        out.push_back(proxy(QStringLiteral("%1 %2").arg(prefix).arg(i, 4, 10, QLatin1Char('0'))));
    return out;
}

QStringList names(const std::vector<Proxy> &proxies)
{
    QStringList out;
    for (const Proxy &p : proxies)
        out << p.name;
    return out;
}
// Builds in the background a few milliseconds at a time, as a window's incubation controller
// does in the application.
class TimedIncubation : public QObject, public QQmlIncubationController {
public:
    TimedIncubation() { startTimer(5); }

protected:
    void timerEvent(QTimerEvent *) override { incubateFor(5); }
};

// The screen as the application shows it, the layout and the tab pages built in the
// background.
bool showScreen(ScreenHarness &screen, QSize size, TimedIncubation &incubation)
{
    screen.engine()->setIncubationController(&incubation);
    return screen.showText(R"(
        import QtQuick
        import Tavrix.Widgets
        import Tavrix.Views.Proxies
        Item {
            ProxiesView { objectName: "page"; anchors.fill: parent }
            OverlayHost {}
        })",
                           size);
}

// The cards of a grid that stand in its view, at least partly.
QList<QQuickItem *> cardsInView(QQuickItem *grid)
{
    const QRectF view = grid->mapRectToScene(grid->boundingRect());
    QList<QQuickItem *> shown;
    for (QQuickItem *card : itemsNamed(grid, u"proxyCard")) {
        const QRectF at = card->mapRectToScene(card->boundingRect());
        if (card->isVisible() && at.intersects(view))
            shown << card;
    }
    return shown;
}

// The columns of the cards in a grid's view.
int columnsInView(QQuickItem *grid)
{
    QSet<int> xs;
    for (QQuickItem *card : cardsInView(grid))
        xs.insert(qRound(card->mapToItem(grid, QPointF()).x()));
    return static_cast<int>(xs.size());
}

// The first card in a grid's view that does not show the proxy of its place (the proxies are
// `prefix` 0001, 0002, ..., row by row), or "" when each does.
QString misplacedCard(QQuickItem *grid, const QString &prefix)
{
    auto *content = grid->property("contentItem").value<QQuickItem *>();
    const double cellWidth = grid->property("cellWidth").toReal();
    const double cellHeight = grid->property("cellHeight").toReal();
    const int columns = qRound(grid->width() / cellWidth);
    for (QQuickItem *card : cardsInView(grid)) {
        const QPointF at = card->mapToItem(content, QPointF());
        const int index = qRound(at.y() / cellHeight) * columns + qRound(at.x() / cellWidth);
        const QString expected =
            QStringLiteral("%1 %2").arg(prefix).arg(index + 1, 4, 10, QLatin1Char('0'));
        const QString name = card->property("name").toString();
        if (name != expected)
            return QStringLiteral("%1 at (%2, %3), expected %4")
                .arg(name)
                .arg(at.x())
                .arg(at.y())
                .arg(expected);
    }
    return {};
}

// The cards a reader is offered that are not drawn as it is told: outside every view or
// behind a list's edge, in a row its list no longer shows (a row kept for reuse), without a
// name, or twice in one place; as messages.
QStringList cardsReadButNotDrawn(QQuickWindow *window)
{
    QStringList faults;
    QSet<QString> places;
    for (const AccessibleNode &node : accessibleTree(window)) {
        QQuickItem *card = node.item();
        if (!card || card->objectName() != QLatin1String("proxyCard"))
            continue;
        const QRectF at = card->mapRectToScene(card->boundingRect());
        const QString place =
            QStringLiteral("\"%1\" at (%2, %3)").arg(node.name).arg(at.x()).arg(at.y());
        if (node.name.isEmpty())
            faults << QStringLiteral("unnamed: ") + place;
        if (ClipArea::visibleRect(card).isEmpty())
            faults << QStringLiteral("not in view: ") + place;
        const QString box = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        if (places.contains(box))
            faults << QStringLiteral("twice: ") + place;
        places.insert(box);
        // The row of the list that holds the card: one the list shows at some index.
        QQuickItem *row = card;
        while (row->parentItem() && row->parentItem()->parentItem() &&
               !row->parentItem()->parentItem()->inherits("QQuickListView"))
            row = row->parentItem();
        QQuickItem *list = row->parentItem() ? row->parentItem()->parentItem() : nullptr;
        if (!list)
            continue;
        bool listed = false;
        for (int i = 0, count = list->property("count").toInt(); i < count && !listed; ++i) {
            QQuickItem *shown = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, shown),
                                      Q_ARG(int, i));
            listed = shown == row;
        }
        if (!listed)
            faults << QStringLiteral("in a row the list does not show: ") + place;
    }
    return faults;
}
} // namespace

// The proxies screen over a standalone world, with the controller's operations recorded.
struct ProxiesFixture {
    StandaloneWorld world;
    GlobalState &state = world.state;
    AppStateCells &app = world.app;
    ConfigCells &config = world.config;
    ViewState &view = world.view;
    // Each choice sent to the core, and the group tests, their URLs and the single tests.
    QList<QPair<QString, QString>> &selections = world.commands.proxyChanges;
    QList<QStringList> &groupTests = world.commands.delayTests;
    QStringList &testUrls = world.commands.delayTestUrls;
    QStringList &singleTests = world.commands.singleDelayTests;
    bool &importWorks = world.commands.importWorks;
    // Group tests wait while this is set.
    bool &holdTests = world.commands.holdDelayTests;
    // Each current group the screen stored in the profile, each notice shown and each return
    // to the dashboard.
    QStringList currentGroups;
    QStringList notices;
    int dashboards = 0;
    std::unique_ptr<ProxiesSource> source;

    ProxiesFixture()
    {
        Profile profile;
        profile.id = QStringLiteral("p1");
        config.profiles()->setValue({profile});
        config.currentProfileId()->setValue(profile.id);
        app.currentPageLabel()->setValue(PageLabel::tools);
        QObject::connect(config.profiles(), &StateCell::valueChanged, config.profiles(), [this] {
            if (config.profiles()->value().empty())
                return;
            const QString name =
                config.profiles()->value().front().currentGroupName.value_or(QString());
            if (name != m_storedGroup && !m_editing)
                currentGroups << name;
            m_storedGroup = name;
        });
        MessageManager *messages = state.messages();
        QObject::connect(messages, &MessageManager::shownChanged, messages, [this, messages] {
            for (const CommonMessage &message : messages->shownMessages()) {
                if (!m_noticeIds.contains(message.id)) {
                    m_noticeIds.insert(message.id);
                    notices << message.text;
                }
            }
        });
        ValueCell<PageLabel> *page = app.currentPageLabel();
        QObject::connect(page, &StateCell::valueChanged, page, [this, page] {
            if (page->value() == PageLabel::dashboard)
                ++dashboards;
        });
        source = std::make_unique<ProxiesSource>(world.context);
        ProxiesSource::setProcessInstance(source.get());
    }
    ~ProxiesFixture() { ProxiesSource::setProcessInstance(nullptr); }
    ProxiesFixture(const ProxiesFixture &) = delete;
    ProxiesFixture &operator=(const ProxiesFixture &) = delete;

    template <typename F> void editProfile(F &&edit)
    {
        std::vector<Profile> profiles = config.profiles()->value();
        edit(profiles.front());
        m_editing = true;
        config.profiles()->setValue(profiles);
        m_editing = false;
    }
    void setMode(Mode mode)
    {
        ClashConfig patch = config.patchClashConfig()->value();
        patch.mode = mode;
        config.patchClashConfig()->setValue(patch);
    }
    void setStyle(const std::function<void(ProxiesStyle &)> &edit)
    {
        ProxiesStyle style = config.proxiesStyleSetting()->value();
        edit(style);
        config.proxiesStyleSetting()->setValue(style);
    }
    void setDelay(const QString &name, OptInt value, const QString &url = kAppUrl)
    {
        DelayMap delays = app.delayDataSource()->value();
        delays[url][name] = value;
        app.delayDataSource()->setValue(delays);
    }
    // A selector with a nested URL test, the URL test, a fallback with its own test URL and
    // a load balancer.
    void standardGroups()
    {
        app.groups()->setValue({
            group("Proxy", GroupType::Selector,
                  {proxy("Auto", "URLTest"), proxy("HK"), proxy("JP"), proxy("US")}),
            group("Auto", GroupType::URLTest, {proxy("HK"), proxy("JP")}, QStringLiteral("JP")),
            group("Fall", GroupType::Fallback, {proxy("HK"), proxy("JP")}, QStringLiteral("HK"),
                  QStringLiteral("https://fall.test/")),
            group("Balance", GroupType::LoadBalance, {proxy("HK"), proxy("JP")}),
        });
    }

private:
    QSet<QString> m_noticeIds;
    // The current group last stored, and whether the test itself is editing the profile.
    QString m_storedGroup;
    bool m_editing = false;
};

class TestProxiesView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
    }

    // ---- the card's rules

    void delayLook_data()
    {
        QTest::addColumn<OptInt>("delay");
        QTest::addColumn<DelayKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor none(Qt::transparent);
        const QColor green(QRgb(0xFF4CAF50));
        const QColor amber(QRgb(0xFFC57F0A));
        const QColor red(QRgb(0xFFF44336));
        QTest::newRow("untested") << OptInt() << DelayKind::untested << "" << none;
        QTest::newRow("running") << OptInt(0) << DelayKind::running << "" << none;
        QTest::newRow("1 ms") << OptInt(1) << DelayKind::measured << "1 ms" << green;
        QTest::newRow("599 ms") << OptInt(599) << DelayKind::measured << "599 ms" << green;
        QTest::newRow("600 ms") << OptInt(600) << DelayKind::measured << "600 ms" << amber;
        QTest::newRow("5000 ms") << OptInt(5000) << DelayKind::measured << "5000 ms" << amber;
        QTest::newRow("timeout") << OptInt(-1) << DelayKind::failed << "Timeout" << red;
    }
    void delayLook()
    {
        QFETCH(OptInt, delay);
        QFETCH(DelayKind, kind);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(ProxyCardRules::delayKind(delay), kind);
        QCOMPARE(ProxyCardRules::delayText(delay), text);
        QCOMPARE(ProxyCardRules::delayColor(delay).rgba(), color.rgba());
    }

    void itemHeight_data()
    {
        QTest::addColumn<ProxyCardType>("type");
        QTest::addColumn<double>("height");
        // body medium 20, body small 16, label small 15
        QTest::newRow("expand") << ProxyCardType::expand << 84.0 + 15 + 6;
        QTest::newRow("shrink") << ProxyCardType::shrink << 84.0;
        QTest::newRow("min") << ProxyCardType::min << 64.0;
    }
    void itemHeight()
    {
        QFETCH(ProxyCardType, type);
        QFETCH(double, height);
        QCOMPARE(ProxyCardRules::itemHeight(type, {20, 16, 15}), height);
    }

    void scrollOffsets_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("maxExtent");
        QTest::addColumn<double>("offset");
        QTest::addColumn<std::optional<double>>("target");
        // cards 84 high, 8 apart; the target is past the top padding of 16
        QTest::newRow("first row") << 0 << 3 << 1000.0 << -8.0 << std::optional<double>(8);
        QTest::newRow("not found") << -1 << 3 << 1000.0 << -8.0 << std::optional<double>(8);
        QTest::newRow("same row") << 2 << 3 << 1000.0 << -8.0 << std::optional<double>(8);
        QTest::newRow("second row") << 3 << 3 << 1000.0 << 84.0 << std::optional<double>(100);
        QTest::newRow("fifth row")
            << 9 << 2 << 1000.0 << 4 * 84.0 + 3 * 8 << std::optional<double>(4 * 84 + 3 * 8 + 16);
        QTest::newRow("beyond the end")
            << 9 << 2 << 200.0 << 4 * 84.0 + 3 * 8 << std::optional<double>(200);
        QTest::newRow("short grid") << 0 << 3 << 4.0 << -8.0 << std::optional<double>(4);
        QTest::newRow("cannot scroll")
            << 9 << 2 << 0.0 << 4 * 84.0 + 3 * 8 << std::optional<double>();
    }
    void scrollOffsets()
    {
        QFETCH(int, index);
        QFETCH(int, columns);
        QFETCH(double, maxExtent);
        QFETCH(double, offset);
        QFETCH(std::optional<double>, target);
        QCOMPARE(ProxyCardRules::selectedOffset(index, columns, 84), offset);
        QCOMPARE(ProxyCardRules::scrollTarget(offset, maxExtent), target);
    }

    // The keyboard's steps over a grid: across the ends of rows, not off the cards.
    void gridSteps_data()
    {
        using Step = ProxyCardRules::GridStep;
        QTest::addColumn<int>("current");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("next");
        // 11 cards in rows of 4: 0-3, 4-7, 8-10
        QTest::newRow("right within a row") << 1 << Step::right << 11 << 4 << 2;
        QTest::newRow("right off a row's end") << 3 << Step::right << 11 << 4 << 4;
        QTest::newRow("left off a row's start") << 4 << Step::left << 11 << 4 << 3;
        QTest::newRow("left of the first") << 0 << Step::left << 11 << 4 << 0;
        QTest::newRow("right of the last") << 10 << Step::right << 11 << 4 << 10;
        QTest::newRow("down") << 2 << Step::down << 11 << 4 << 6;
        QTest::newRow("down to the short row") << 6 << Step::down << 11 << 4 << 10;
        QTest::newRow("down over the short row's end") << 7 << Step::down << 11 << 4 << 7;
        QTest::newRow("up from the top row") << 3 << Step::up << 11 << 4 << 3;
        QTest::newRow("up") << 9 << Step::up << 11 << 4 << 5;
        QTest::newRow("past the cards counts as the last") << 30 << Step::left << 11 << 4 << 9;
        QTest::newRow("past the cards, nowhere to go") << 30 << Step::right << 11 << 4 << 30;
        QTest::newRow("no cards") << 0 << Step::right << 0 << 4 << 0;
    }
    void gridSteps()
    {
        QFETCH(int, current);
        QFETCH(ProxyCardRules::GridStep, step);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, next);
        QCOMPARE(ProxyCardRules::stepCurrent(current, step, count, columns), next);
    }

    // The rows of a group's cards follow the cards and the columns without a reset: the last
    // row holds what is left.
    void cardRowsFollowCardsAndColumns()
    {
        ProxiesFixture f;
        f.app.groups()->setValue({group("G", GroupType::Selector, nodes("n", 11))});
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        ProxyCardRowsModel rows;
        QAbstractItemModelTester tester(&rows);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        const auto layout = [&rows] {
            QList<QPair<int, int>> out;
            for (int r = 0; r < rows.rowCount(); ++r)
                out << qMakePair(rows.index(r).data(ProxyCardRowsModel::FirstRole).toInt(),
                                 rows.index(r).data(ProxyCardRowsModel::SizeRole).toInt());
            return out;
        };
        rows.setColumns(4);
        rows.setCards(vm.groupModel(QStringLiteral("G")));
        QCOMPARE(layout(), (QList<QPair<int, int>>{{0, 4}, {4, 4}, {8, 3}}));
        QCOMPARE(rows.rowOf(9), 2);
        QCOMPARE(rows.rowOf(11), -1);
        QCOMPARE(rows.stepped(3, Qt::Key_Right), 4);
        QCOMPARE(rows.stepped(3, Qt::Key_Tab), 3);
        rows.setColumns(5);
        QCOMPARE(layout(), (QList<QPair<int, int>>{{0, 5}, {5, 5}, {10, 1}}));
        f.app.groups()->setValue({group("G", GroupType::Selector, nodes("n", 4))});
        QCOMPARE(layout(), (QList<QPair<int, int>>{{0, 4}}));
        f.app.groups()->setValue({group("G", GroupType::Selector, nodes("n", 6))});
        QCOMPARE(layout(), (QList<QPair<int, int>>{{0, 5}, {5, 1}}));
        // A new order of the cards (all removed, then all put back) leaves the rows as they
        // are: a list keeps its rows through it.
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        f.setDelay(QStringLiteral("n 0006"), 10);
        f.setStyle([](ProxiesStyle &s) { s.sortType = ProxiesSortType::delay; });
        QCOMPARE(vm.groupModel(QStringLiteral("G"))->index(0).data(ProxyGroupModel::NameRole),
                 QStringLiteral("n 0006"));
        QCOMPARE(layout(), (QList<QPair<int, int>>{{0, 5}, {5, 1}}));
        QCoreApplication::processEvents();
        QCOMPARE(layout(), (QList<QPair<int, int>>{{0, 5}, {5, 1}}));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        // Cards that go for good take their rows with them.
        f.app.groups()->setValue({group("G", GroupType::Selector, {})});
        QTRY_COMPARE(layout(), (QList<QPair<int, int>>{}));
        QCOMPARE(resets.count(), 0);
    }

    // Where each mark of a running-test animation stands in a 24-pixel square.
    void delayMarks_data()
    {
        using Layout = DelayMarks::Layout;
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("radius");
        const double dot = 24 / (3 * 1.4);
        QTest::newRow("row, the middle dot centred in its third")
            << Layout::Row << 1 << 3 << QRectF(8 + (8 - dot) / 2, (24 - dot) / 2, dot, dot)
            << dot / 2;
        QTest::newRow("ring, a quarter turn: right, halfway down")
            << Layout::Ring << 3 << 12 << QRectF(20, 10, 4, 4) << 2.0;
        QTest::newRow("ring, half a turn: at the bottom")
            << Layout::Ring << 6 << 12 << QRectF(10, 20, 4, 4) << 2.0;
        const double corner = 24 / 2.6;
        QTest::newRow("square, the third dot bottom left")
            << Layout::Square << 2 << 4 << QRectF(0, 24 - corner, corner, corner) << corner / 2;
        QTest::newRow("square, the fourth dot bottom right")
            << Layout::Square << 3 << 4 << QRectF(24 - corner, 24 - corner, corner, corner)
            << corner / 2;
        QTest::newRow("bars, the last bar full height, nearly square-cornered")
            << Layout::Bars << 4 << 5 << QRectF(20.4, 0, 2.4, 24) << 1.0;
        QTest::newRow("no marks counts as one")
            << Layout::Row << 0 << 0 << QRectF(12 - 12 / 1.4, 12 - 12 / 1.4, 24 / 1.4, 24 / 1.4)
            << 12 / 1.4;
    }
    void delayMarks()
    {
        QFETCH(DelayMarks::Layout, layout);
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QRectF, rect);
        QFETCH(double, radius);
        const QRectF got = DelayMarks::markRect(layout, index, count, 24);
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        QVERIFY2(near(got.x(), rect.x()) && near(got.y(), rect.y()) &&
                     near(got.width(), rect.width()) && near(got.height(), rect.height()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(got.x())
                                .arg(got.y())
                                .arg(got.width())
                                .arg(got.height())));
        QCOMPARE(DelayMarks::markRadius(layout, got.width()), radius);
    }

    void selection_data()
    {
        QTest::addColumn<GroupType>("type");
        QTest::addColumn<OptString>("pick");
        QTest::addColumn<OptString>("sent");
        const OptString none;
        const OptString hk(QStringLiteral("HK"));
        const OptString jp(QStringLiteral("JP"));
        QTest::newRow("selector") << GroupType::Selector << jp << hk;
        QTest::newRow("selector, the same again") << GroupType::Selector << hk << hk;
        QTest::newRow("url test, fix") << GroupType::URLTest << none << hk;
        QTest::newRow("url test, move the fix") << GroupType::URLTest << jp << hk;
        QTest::newRow("url test, clear the fix") << GroupType::URLTest << hk << OptString("");
        QTest::newRow("fallback, clear the fix") << GroupType::Fallback << hk << OptString("");
        QTest::newRow("load balance") << GroupType::LoadBalance << none << none;
        QTest::newRow("relay") << GroupType::Relay << hk << none;
    }
    void selection()
    {
        QFETCH(GroupType, type);
        QFETCH(OptString, pick);
        QFETCH(OptString, sent);
        QCOMPARE(ProxyCardRules::selectionFor(type, QStringLiteral("HK"), pick), sent);
    }

    // ---- the view model

    // Rule mode shows the groups that are not hidden, global mode every group with GLOBAL
    // first, direct mode none; a search keeps the proxies whose names contain it and drops
    // the groups it empties.
    void shownGroups()
    {
        ProxiesFixture f;
        f.standardGroups();
        std::vector<Group> groups = f.app.groups()->value();
        groups.push_back(group("GLOBAL", GroupType::Selector, {proxy("Proxy", "Selector")}));
        groups.back().hidden = true;
        f.app.groups()->setValue(groups);
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        QAbstractItemModelTester tester(vm.tabs());
        const auto tabs = [&vm] {
            QStringList out;
            for (int i = 0; i < vm.tabs()->rowCount(); ++i)
                out << vm.tabs()->nameAt(i);
            return out;
        };
        QCOMPARE(tabs(), (QStringList{"Proxy", "Auto", "Fall", "Balance"}));
        f.setMode(Mode::global);
        QCOMPARE(tabs(), (QStringList{"GLOBAL", "Proxy", "Auto", "Fall", "Balance"}));
        f.setMode(Mode::direct);
        QVERIFY(vm.empty());
        f.setMode(Mode::rule);
        vm.setQuery(QStringLiteral("us"));
        QCOMPARE(tabs(), QStringList{"Proxy"});
        QCOMPARE(names(vm.sortedProxies(QStringLiteral("Proxy"))), QStringList{"US"});
        vm.setQuery(QStringLiteral("nothing"));
        QVERIFY(vm.empty());
    }

    // A new list of tabs starts at the current group; when a search drops the current group,
    // the first tab is shown and its group becomes the current one. A change of the current
    // group alone moves no tab.
    void tabsFollowTheCurrentGroup()
    {
        ProxiesFixture f;
        f.standardGroups();
        f.editProfile([](Profile &p) { p.currentGroupName = QStringLiteral("Fall"); });
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        QCOMPARE(vm.currentIndex(), 2);
        QCOMPARE(vm.currentGroupName(), QStringLiteral("Fall"));

        vm.setQuery(QStringLiteral("us"));
        QCOMPARE(vm.currentIndex(), 0);
        QTRY_COMPARE(f.currentGroups, QStringList{"Proxy"});
        QCOMPARE(vm.currentGroupName(), QStringLiteral("Proxy"));

        vm.setQuery({});
        QCOMPARE(vm.currentIndex(), 0);
        f.editProfile([](Profile &p) { p.currentGroupName = QStringLiteral("Auto"); });
        QCOMPARE(vm.currentIndex(), 0);

        vm.selectTab(3);
        QCOMPARE(vm.currentIndex(), 3);
        QTRY_COMPARE(vm.currentGroupName(), QStringLiteral("Balance"));
        vm.chooseGroup(QStringLiteral("Auto"));
        QCOMPARE(vm.currentIndex(), 1);
        vm.chooseGroup(QStringLiteral("unknown"));
        vm.selectTab(9);
        QCOMPARE(vm.currentIndex(), 1);
        QTRY_COMPARE(vm.currentGroupName(), QStringLiteral("Auto"));
    }

    // The floating button tests the current group's proxies in their shown order with the
    // group's own URL; when the current group is not among the tabs it tests the selected
    // tab's group and makes it current; a press while a test runs starts nothing.
    void delayTestCurrentGroup()
    {
        ProxiesFixture f;
        f.standardGroups();
        f.setStyle([](ProxiesStyle &s) { s.sortType = ProxiesSortType::name; });
        f.editProfile([](Profile &p) { p.currentGroupName = QStringLiteral("Fall"); });
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        f.holdTests = true;
        vm.delayTestCurrentGroup();
        QVERIFY(vm.testing());
        vm.delayTestCurrentGroup();
        QCOMPARE(f.groupTests, (QList<QStringList>{{"HK", "JP"}}));
        QCOMPARE(f.testUrls, QStringList{"https://fall.test/"});
        f.holdTests = false;
        QTRY_VERIFY(!vm.testing());

        vm.selectTab(0);
        f.editProfile([](Profile &p) { p.currentGroupName = QStringLiteral("gone"); });
        vm.delayTestCurrentGroup();
        QTRY_VERIFY(!vm.testing());
        QCOMPARE(f.groupTests.last(), (QStringList{"Auto", "HK", "JP", "US"}));
        QCOMPARE(f.testUrls.last(), QString());
        QCOMPARE(vm.currentGroupName(), QStringLiteral("Proxy"));
    }

    // A card's pick goes to the controller and closes the page; a group whose proxy cannot
    // be chosen only shows the notice.
    void pickCloses()
    {
        ProxiesFixture f;
        f.standardGroups();
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        QSignalSpy closed(&vm, &ProxiesViewModel::closeRequested);
        vm.select(QStringLiteral("Balance"), QStringLiteral("HK"));
        QCOMPARE(f.notices, QStringList{"Current proxy group cannot be selected."});
        QVERIFY(f.selections.isEmpty());
        QCOMPARE(closed.count(), 0);

        vm.select(QStringLiteral("Proxy"), QStringLiteral("JP"));
        vm.select(QStringLiteral("Proxy"), QStringLiteral("JP"));
        vm.select(QStringLiteral("Auto"), QStringLiteral("HK"));
        vm.select(QStringLiteral("Auto"), QStringLiteral("HK"));
        using Pick = QPair<QString, QString>;
        QCOMPARE(f.selections,
                 (QList<Pick>{{"Proxy", "JP"}, {"Proxy", "JP"}, {"Auto", "HK"}, {"Auto", ""}}));
        QCOMPARE(closed.count(), 4);
        vm.returnToDashboard();
        QCOMPARE(f.dashboards, 1);
    }

    // The update-nodes action runs once at a time and ends with its notice.
    void updateNodes()
    {
        ProxiesFixture f;
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        vm.updateNodes();
        QTRY_COMPARE(f.notices, QStringList{"节点更新成功"});
        f.importWorks = false;
        vm.updateNodes();
        QTRY_COMPARE(f.notices.size(), 2);
        QCOMPARE(f.notices.last(), QStringLiteral("节点更新失败"));
        QVERIFY(!vm.updating());
    }

    // ---- the cards of a group

    // Each card shows its name, type or description, delay, choice and fixed pick; a delay
    // result changes its own card only and moves none, the re-sort counter sorts again.
    void groupCards()
    {
        ProxiesFixture f;
        f.standardGroups();
        f.setStyle([](ProxiesStyle &s) { s.sortType = ProxiesSortType::delay; });
        f.editProfile([](Profile &p) { p.selectedMap.insert(QStringLiteral("Auto"), "HK"); });
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        ProxyGroupModel *cards = vm.groupModel(QStringLiteral("Proxy"));
        QAbstractItemModelTester tester(cards);
        const auto at = [cards](int row, int role) { return cards->index(row).data(role); };
        QCOMPARE(cards->rowCount(), 4);
        QCOMPARE(at(0, ProxyGroupModel::NameRole).toString(), QStringLiteral("Auto"));
        QCOMPARE(at(0, ProxyGroupModel::DescRole).toString(), QStringLiteral("URLTest(JP)"));
        QCOMPARE(at(1, ProxyGroupModel::DescRole).toString(), QStringLiteral("Shadowsocks"));
        QCOMPARE(at(0, ProxyGroupModel::DelayKindRole).toInt(), 0);
        // The group's choice falls back to the core's, which this selector lacks: none.
        QCOMPARE(cards->selectedIndex(), -1);

        QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(cards, &QAbstractItemModel::rowsRemoved);
        // Results that arrive together are read once, after them: the card changes once, to
        // the last value.
        f.setDelay(QStringLiteral("US"), 0);
        f.setDelay(QStringLiteral("US"), 120);
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 3);
        QCOMPARE(at(3, ProxyGroupModel::DelayTextRole).toString(), QStringLiteral("120 ms"));
        // The nested group's card shows the delay of the proxy it stands for.
        f.setDelay(QStringLiteral("JP"), 0);
        QTRY_COMPARE(at(0, ProxyGroupModel::DelayKindRole).toInt(), 1);
        QCOMPARE(at(2, ProxyGroupModel::DelayKindRole).toInt(), 1);
        QCOMPARE(moved.count(), 0);

        f.app.sortNum()->setValue(f.app.sortNum()->value() + 1);
        QCOMPARE(at(0, ProxyGroupModel::NameRole).toString(), QStringLiteral("Auto"));
        QCOMPARE(at(2, ProxyGroupModel::NameRole).toString(), QStringLiteral("US"));

        // A new choice tells the views of its card's mark, and of nothing else.
        changed.clear();
        f.editProfile([](Profile &p) { p.selectedMap.insert(QStringLiteral("Proxy"), "US"); });
        QCOMPARE(cards->selectedIndex(), 2);
        QVERIFY(at(2, ProxyGroupModel::SelectedRole).toBool());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int>{ProxyGroupModel::SelectedRole});

        // A URL test's choice is the core's; the user's pick carries the mark.
        ProxyGroupModel *auto_ = vm.groupModel(QStringLiteral("Auto"));
        QCOMPARE(auto_->index(0).data(ProxyGroupModel::NameRole).toString(), "JP");
        QVERIFY(auto_->index(0).data(ProxyGroupModel::SelectedRole).toBool());
        QVERIFY(!auto_->index(0).data(ProxyGroupModel::FixedRole).toBool());
        QVERIFY(auto_->index(1).data(ProxyGroupModel::FixedRole).toBool());
    }

    // Only a name with emoji is drawn through the emoji font.
    void nameEmoji_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("emoji");
        QTest::newRow("ascii") << QStringLiteral("HK 01 | IEPL") << false;
        QTest::newRow("chinese") << QStringLiteral("香港 01") << false;
        QTest::newRow("flag") << QStringLiteral("🇭🇰 香港 01") << true;
        QTest::newRow("presentation selector") << QStringLiteral("Fast \u2764\uFE0F") << true;
    }
    void nameEmoji()
    {
        QFETCH(QString, name);
        QFETCH(bool, emoji);
        QCOMPARE(ProxyCardRules::hasEmoji(name), emoji);
        ProxiesFixture f;
        f.app.groups()->setValue({group("G", GroupType::Selector, {proxy(name)})});
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        ProxyGroupModel *cards = vm.groupModel(QStringLiteral("G"));
        QCOMPARE(cards->index(0).data(ProxyGroupModel::NameEmojiRole).toBool(), emoji);
    }

    // A name of two lines without emoji keeps both lines within the name's space, Chinese too
    // (its font has taller lines), and sits on the same baselines as the same name drawn by the
    // emoji text.
    void nameLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("chinese") << QStringLiteral("香港 04 | IPLC 专线 解锁流媒体 高速稳定");
        QTest::newRow("latin then chinese")
            << QStringLiteral("Hong Kong 04 Premium 香港 专线 解锁");
        QTest::newRow("chinese then latin")
            << QStringLiteral("香港高速专线 Premium Streaming Netflix");
        QTest::newRow("latin") << QStringLiteral("Tokyo 01 Premium Streaming Games");
    }
    void nameLines()
    {
        QFETCH(QString, name);
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Views.Proxies
            Item {
                objectName: "root"
                property string name
                ProxyCard { objectName: "plain"; x: 10; y: 10; width: 216; height: 80; name: parent.name }
                ProxyCard {
                    objectName: "emoji"; x: 250; y: 10; width: 216; height: 80
                    name: parent.name; nameEmoji: true
                }
            })",
                                QSize(480, 100)));
        screen.find(QStringLiteral("root"))->setProperty("name", name);
        QQuickItem *plain = ScreenHarness::findIn(screen.find(QStringLiteral("plain")),
                                                  QStringLiteral("proxyName"), true);
        QVERIFY(plain);
        QTRY_COMPARE(plain->property("lineCount").toInt(), 2);
        QVERIFY(!plain->property("truncated").toBool());

        // Each line's ink, weighed by darkness: where its rows lie and its centre.
        const QImage image = screen.window()->grabWindow();
        const QRectF area = plain->mapRectToScene(plain->boundingRect());
        const qreal line = area.height() / 2;
        struct Ink {
            int top = -1;
            int bottom = -1;
            qreal centre = 0;
        };
        const auto inkOf = [&image, area](int x0, qreal from, qreal to) {
            const QRgb ground = image.pixel(x0 + int(area.x()) - 4, int(area.y()));
            Ink ink;
            qreal sum = 0;
            for (int y = int(from); y < int(to); ++y) {
                qreal row = 0;
                for (int x = x0 + int(area.x()); x < x0 + int(area.right()); ++x)
                    row += std::max(0, qGray(ground) - qGray(image.pixel(x, y)));
                if (row > 0) {
                    ink.top = ink.top < 0 ? y : ink.top;
                    ink.bottom = y;
                }
                ink.centre += row * y;
                sum += row;
            }
            ink.centre = sum > 0 ? ink.centre / sum : -1;
            return ink;
        };
        // From 8 px above the name to just above the type's row below it; the lines part
        // where one line of the body font ends.
        const qreal split = area.top() + line;
        const Ink plainFirst = inkOf(0, area.top() - 8, split);
        const Ink plainSecond = inkOf(0, split, area.bottom() + 6);
        const Ink emojiFirst = inkOf(240, area.top() - 8, split);
        const Ink emojiSecond = inkOf(240, split, area.bottom() + 6);
        QVERIFY2(plainFirst.top >= area.top() && plainSecond.bottom < area.bottom(),
                 qPrintable(QStringLiteral("ink from %1 to %2, the name from %3 to %4")
                                .arg(plainFirst.top)
                                .arg(plainSecond.bottom)
                                .arg(area.top())
                                .arg(area.bottom())));
        QVERIFY2(std::abs(plainFirst.centre - emojiFirst.centre) < 0.5 &&
                     std::abs(plainSecond.centre - emojiSecond.centre) < 0.5,
                 qPrintable(QStringLiteral("lines centred at %1 and %2, with emoji at %3 and %4")
                                .arg(plainFirst.centre)
                                .arg(plainSecond.centre)
                                .arg(emojiFirst.centre)
                                .arg(emojiSecond.centre)));
        QVERIFY(screen.clean());
    }

    // A delay measured for another URL does not show: the fallback's cards read their own.
    void delaysOfTheGroupsUrl()
    {
        ProxiesFixture f;
        f.standardGroups();
        f.config.overrideTestUrl()->setValue(false);
        ProxiesViewModel vm;
        vm.setSource(f.source.get());
        ProxyGroupModel *cards = vm.groupModel(QStringLiteral("Fall"));
        f.setDelay(QStringLiteral("HK"), 80);
        QCoreApplication::processEvents();
        QCOMPARE(cards->index(0).data(ProxyGroupModel::DelayKindRole).toInt(), 0);
        f.setDelay(QStringLiteral("HK"), 90, QStringLiteral("https://fall.test/"));
        QTRY_COMPARE(cards->index(0).data(ProxyGroupModel::DelayTextRole).toString(), "90 ms");
        cards->testDelay(1);
        QCOMPARE(f.singleTests, QStringList{"JP"});
    }

    // ---- the screen

    // A group of a thousand proxies makes cards only for the rows in view; a tap on a card
    // picks its proxy; the tabs switch with the arrow keys.
    void screenMakesVisibleCardsOnly()
    {
        ProxiesFixture f;
        std::vector<Group> groups{group("Big", GroupType::Selector, nodes("node", 1000))};
        for (int i = 1; i <= 3; ++i)
            groups.push_back(group(QStringLiteral("Small %1").arg(i), GroupType::Selector,
                                   nodes(QStringLiteral("s%1").arg(i), 5)));
        f.app.groups()->setValue(groups);
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        const auto cardsMade = [&screen] {
            return itemsNamed(screen.window()->contentItem(), u"proxyCard").size();
        };
        QVERIFY2(cardsMade() < 80, qPrintable(QString::number(cardsMade())));

        screen.click(QStringLiteral("proxyCard"));
        QTRY_COMPARE(f.selections.size(), 1);
        QCOMPARE(f.selections.first().first, QStringLiteral("Big"));
        QCOMPARE(f.selections.first().second, QStringLiteral("node 0001"));

        auto *vm =
            screen.find(QStringLiteral("page"))->property("viewModel").value<ProxiesViewModel *>();
        QVERIFY(vm);
        screen.find(QStringLiteral("tabStrip"))->forceActiveFocus();
        screen.key(Qt::Key_Right);
        QCOMPARE(vm->currentIndex(), 1);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Small 1")));
        QVERIFY(!screen.findVisible(QStringLiteral("page_Big")));
        screen.key(Qt::Key_Left);
        QCOMPARE(vm->currentIndex(), 0);
        // The strip makes its tabs in the background too, one after the other.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("tab_Small 2")));
        screen.click(QStringLiteral("tab_Small 2"));
        QCOMPARE(vm->currentIndex(), 2);
        QTRY_COMPARE(f.currentGroups.last(), QStringLiteral("Small 2"));
        QVERIFY(screen.clean());
    }

    // Only tabs that have been shown have a page, and only the page in view has a grid: a page
    // left lets its grid and cards go, and its grid made again starts where the old one was,
    // as does a page made again (its group left the tabs and came back).
    void pagesOfShownTabsOnly()
    {
        ProxiesFixture f;
        std::vector<Group> groups;
        for (int i = 1; i <= 30; ++i)
            groups.push_back(group(QStringLiteral("Group %1").arg(i), GroupType::Selector,
                                   nodes(QStringLiteral("g%1").arg(i), 100)));
        f.app.groups()->setValue(groups);
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        const auto pagesMade = [&screen] {
            QStringList made;
            for (QQuickItem *item : itemTree(screen.window()->contentItem())) {
                if (item->objectName().startsWith(QLatin1String("page_")))
                    made << item->objectName();
            }
            made.sort();
            return made;
        };
        const auto gridsMade = [&screen] {
            return static_cast<int>(
                itemsNamed(screen.window()->contentItem(), QStringLiteral("proxyGrid")).size());
        };
        QCOMPARE(pagesMade(), QStringList{"page_Group 1"});
        auto *vm =
            screen.find(QStringLiteral("page"))->property("viewModel").value<ProxiesViewModel *>();
        QQuickItem *first = screen.findVisible(QStringLiteral("proxyGrid"));
        QVERIFY(first);
        first->setProperty("contentY", 600.0);

        vm->selectTab(5);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Group 6")));
        QVERIFY(!screen.findVisible(QStringLiteral("page_Group 1")));
        QCOMPARE(pagesMade(), (QStringList{"page_Group 1", "page_Group 6"}));
        QTRY_COMPARE(gridsMade(), 1);
        vm->selectTab(0);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Group 1")));
        QTRY_COMPARE(gridsMade(), 1);
        QQuickItem *back = screen.findVisible(QStringLiteral("proxyGrid"));
        QVERIFY(back);
        QCOMPARE(back->property("contentY").toReal(), 600.0);
        back->setProperty("contentY", 900.0);
        vm->selectTab(5);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Group 6")));
        vm->selectTab(0);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Group 1")));
        QCOMPARE(screen.findVisible(QStringLiteral("proxyGrid"))->property("contentY").toReal(),
                 900.0);

        vm->setQuery(QStringLiteral("g6 "));
        QTRY_COMPARE(pagesMade(), QStringList{"page_Group 6"});
        vm->setQuery(QString());
        vm->selectTab(0);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Group 1")));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyGrid")));
        QQuickItem *again = screen.findVisible(QStringLiteral("proxyGrid"));
        QTRY_COMPARE(again->property("contentY").toReal(), 900.0);
        QVERIFY(screen.clean());
    }

    // The pages kept over changes of the tabs and of the page in view: a page goes when its
    // group has left the tabs, but the page in view stays until another one is in view (or
    // for good when its group comes back meanwhile).
    void pagesKeepTheShownPage_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("tabsThen");
        QTest::addColumn<QString>("shownNext");
        QTest::addColumn<QStringList>("keptNext");
        // Pages A, B and C made, in that order, all tabs.
        const QStringList bc{"B", "C"};
        QTest::newRow("tab in view stays a tab") << "B" << bc << bc << bc << "C" << bc;
        QTest::newRow("tab in view leaves") << "A" << QStringList{"C"} << QStringList{"A", "C"}
                                            << QStringList{"C"} << "C" << QStringList{"C"};
        QTest::newRow("tab in view leaves and comes back")
            << "A" << QStringList{"C"} << QStringList{"A", "C"} << QStringList{"A", "C"} << "C"
            << QStringList{"A", "C"};
        QTest::newRow("every tab leaves")
            << "B" << QStringList{} << QStringList{"B"} << QStringList{} << "" << QStringList{};
        QTest::newRow("nothing in view") << "" << QStringList{"A"} << QStringList{"A"}
                                         << QStringList{"A"} << "A" << QStringList{"A"};
    }
    void pagesKeepTheShownPage()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, tabsThen);
        QFETCH(QString, shownNext);
        QFETCH(QStringList, keptNext);
        ProxyPagesModel pages;
        QAbstractItemModelTester tester(&pages);
        pages.keepOnly({"A", "B", "C"});
        for (const char *name : {"A", "B", "C"})
            pages.visit(QString::fromLatin1(name));
        pages.setShown(shown);
        pages.keepOnly(tabs);
        QCOMPARE(pages.names(), kept);
        pages.keepOnly(tabsThen);
        pages.setShown(shownNext);
        QCOMPARE(pages.names(), keptNext);
    }

    // A search that takes the tab in view away: its page stays in view with its cards, inert,
    // in every frame until the next tab's grid is ready, and goes then.
    void searchLeavesNoEmptyFrame()
    {
        ProxiesFixture f;
        std::vector<Group> groups;
        for (int i = 1; i <= 6; ++i)
            groups.push_back(group(QStringLiteral("Group %1").arg(i), GroupType::Selector,
                                   nodes(QStringLiteral("g%1").arg(i), 100)));
        f.app.groups()->setValue(groups);
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        auto *vm =
            screen.find(QStringLiteral("page"))->property("viewModel").value<ProxiesViewModel *>();
        QVERIFY(vm);
        // The names of the cards in view, and of the pages in view.
        const auto cardsShown = [&screen] {
            QStringList names;
            for (QQuickItem *card : itemsNamed(screen.window()->contentItem(), u"proxyCard")) {
                if (card->isVisible())
                    names << card->property("name").toString();
            }
            return names;
        };
        const auto pagesShown = [&screen] {
            QStringList shown;
            for (QQuickItem *item : itemTree(screen.window()->contentItem())) {
                if (item->objectName().startsWith(QLatin1String("page_")) && item->isVisible())
                    shown << item->objectName();
            }
            return shown;
        };
        int emptyFrames = 0;
        int frames = 0;
        QObject::connect(screen.window(), &QQuickWindow::afterAnimating, screen.window(), [&] {
            ++frames;
            if (pagesShown().size() != 1 || cardsShown().isEmpty())
                ++emptyFrames;
        });

        vm->setQuery(QStringLiteral("g6 "));
        QCOMPARE(vm->currentTab(), QStringLiteral("Group 6"));
        QCOMPARE(pagesShown(), QStringList{"page_Group 1"});
        QVERIFY(!cardsShown().isEmpty());
        QVERIFY(cardsShown().first().startsWith(QLatin1String("g1 ")));
        QVERIFY(!screen.findVisible(QStringLiteral("page_Group 1"))->isEnabled());
        QTRY_COMPARE(pagesShown(), QStringList{"page_Group 6"});
        QVERIFY(cardsShown().first().startsWith(QLatin1String("g6 ")));
        QTRY_COMPARE(vm->pages()->names(), QStringList{"Group 6"});
        QTRY_VERIFY(frames > 2);
        QCOMPARE(emptyFrames, 0);

        // Once no tab is left the page in view goes too.
        vm->setQuery(QStringLiteral("nothing like it"));
        QTRY_VERIFY(vm->pages()->names().isEmpty());
        QVERIFY(screen.findVisible(QStringLiteral("proxiesEmpty")));
        QVERIFY(screen.clean());
    }

    // A card's type tooltip exists only while the pointer is on a card whose type is cut: it
    // shows the whole type once the pointer rests on the type, and goes with the pointer.
    void typeTipWhilePointedAt()
    {
        ProxiesFixture f;
        const QString longType =
            QStringLiteral("Shadowsocks over a transport whose name no small card can hold");
        f.app.groups()->setValue(
            {group("G", GroupType::Selector, {proxy("Long", longType), proxy("Short", "Http")})});
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QQuickItem *root = screen.window()->contentItem();
        // The page shows its grid only once the grid is ready: the cards exist a moment
        // before the pointer can reach them.
        const auto cardsShown = [root] {
            const QList<QQuickItem *> cards = itemsNamed(root, u"proxyCard");
            return int(
                std::ranges::count_if(cards, [](QQuickItem *card) { return card->isVisible(); }));
        };
        QTRY_COMPARE(cardsShown(), 2);
        QCOMPARE(itemsNamed(root, u"proxyCard").size(), 2);
        const auto cardNamed = [root](const QString &name) -> QQuickItem * {
            for (QQuickItem *card : itemsNamed(root, u"proxyCard")) {
                if (card->property("name").toString() == name)
                    return card;
            }
            return nullptr;
        };
        const auto tips = [root] { return itemsNamed(root, u"typeTip").size(); };
        // Whether a tooltip shows `text` (the type's own label aside).
        const auto tipShows = [root](const QString &text) {
            return std::ranges::any_of(itemTree(root), [&](QQuickItem *item) {
                return item->isVisible() && item->objectName() != QLatin1String("proxyType") &&
                       item->property("text").toString() == text;
            });
        };
        const auto pointAt = [&screen](QQuickItem *item) {
            QTest::mouseMove(screen.window(),
                             item->mapToScene(item->boundingRect().center()).toPoint());
        };
        QCOMPARE(tips(), 0);
        QQuickItem *longCard = cardNamed(QStringLiteral("Long"));
        QVERIFY(longCard);
        QQuickItem *type = ScreenHarness::findIn(longCard, QStringLiteral("proxyType"));
        QVERIFY(type && type->property("truncated").toBool());

        pointAt(type);
        QTRY_COMPARE(tips(), 1);
        QTRY_VERIFY(tipShows(longType));
        // The whole type of the other card fits: no tooltip is made over it, and the first one
        // has gone with the pointer.
        QQuickItem *shortCard = cardNamed(QStringLiteral("Short"));
        QVERIFY(shortCard);
        pointAt(ScreenHarness::findIn(shortCard, QStringLiteral("proxyType")));
        QTRY_COMPARE(tips(), 0);
        QTRY_VERIFY(!tipShows(longType));
        QVERIFY(screen.clean());
    }

    // The keyboard reaches the cards from the tabs with Down and moves through the grid with
    // the arrow keys (the card it is on shows its ring, and only that one, and stays in view);
    // Enter or Space picks that card by the rules of a tap.
    void keyboardPicksTheFocusedCard_data()
    {
        QTest::addColumn<GroupType>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("picks");
        QTest::newRow("selector, Return") << GroupType::Selector << int(Qt::Key_Return) << true;
        QTest::newRow("selector, Enter") << GroupType::Selector << int(Qt::Key_Enter) << true;
        QTest::newRow("url test, Space") << GroupType::URLTest << int(Qt::Key_Space) << true;
        QTest::newRow("load balance, Return")
            << GroupType::LoadBalance << int(Qt::Key_Return) << false;
    }
    void keyboardPicksTheFocusedCard()
    {
        QFETCH(GroupType, type);
        QFETCH(int, key);
        QFETCH(bool, picks);
        ProxiesFixture f;
        f.app.groups()->setValue({group("Keys", type, nodes("k", 60))});
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        QQuickItem *grid = screen.findVisible(QStringLiteral("proxyGrid"));
        const auto focusedNames = [&screen] {
            QStringList names;
            for (QQuickItem *card : itemsNamed(screen.window()->contentItem(), u"proxyCard")) {
                if (card->isVisible() && card->property("focused").toBool())
                    names << card->property("name").toString();
            }
            return names;
        };
        QVERIFY(focusedNames().isEmpty());

        screen.find(QStringLiteral("tabStrip"))->forceActiveFocus();
        screen.key(Qt::Key_Down);
        QTRY_VERIFY(grid->hasActiveFocus());
        QCOMPARE(focusedNames(), QStringList{QStringLiteral("k 0001")});
        const int columns = grid->property("width").toInt() / grid->property("cellWidth").toInt();
        QVERIFY(columns > 1);
        screen.key(Qt::Key_Right);
        screen.key(Qt::Key_Down);
        // Far down the grid, the card stays in view.
        for (int i = 0; i < 8; ++i)
            screen.key(Qt::Key_Down);
        const QString expected =
            QStringLiteral("k %1").arg(2 + 9 * columns, 4, 10, QLatin1Char('0'));
        QTRY_COMPARE(focusedNames(), QStringList{expected});
        QQuickItem *current = nullptr;
        for (QQuickItem *card : itemsNamed(screen.window()->contentItem(), u"proxyCard")) {
            if (card->isVisible() && card->property("focused").toBool())
                current = card;
        }
        QVERIFY(current);
        const QPointF top = current->mapToItem(grid, QPointF(0, 0));
        QVERIFY(top.y() >= 0 && top.y() + current->height() <= grid->height());

        QTest::keyClick(screen.window(), Qt::Key(key));
        if (picks) {
            QTRY_COMPARE(f.selections.size(), 1);
            QCOMPARE(f.selections.first(), qMakePair(QStringLiteral("Keys"), expected));
        } else {
            QTRY_COMPARE(f.notices.size(), 1);
            QVERIFY(f.selections.isEmpty());
        }
        QVERIFY(screen.clean());
    }

    // The columns follow the width, two at 480 px and five at 1280, and each card in view
    // shows the proxy of its place, the last row what is left; also after the width changed.
    void gridColumnsFollowWidth()
    {
        ProxiesFixture f;
        f.app.groups()->setValue({group("Cols", GroupType::Selector, nodes("c", 23))});
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        QQuickItem *grid = screen.findVisible(QStringLiteral("proxyGrid"));
        QVERIFY(grid);
        QTRY_COMPARE(cardsInView(grid).size(), 23);
        QCOMPARE(columnsInView(grid), 5);
        QCOMPARE(misplacedCard(grid, QStringLiteral("c")), QString());

        screen.resize(480, 800);
        QTRY_COMPARE(columnsInView(screen.findVisible(QStringLiteral("proxyGrid"))), 2);
        grid = screen.findVisible(QStringLiteral("proxyGrid"));
        QCOMPARE(misplacedCard(grid, QStringLiteral("c")), QString());
        for (QQuickItem *card : cardsInView(grid))
            QVERIFY(card->mapToItem(grid, QPointF(card->width(), 0)).x() <= grid->width());
        QVERIFY(screen.clean());
    }

    // The arrow keys cross the ends of rows as over a grid view's cells: Right on the last card
    // of a row goes to the first of the next, Left back; a step off the cards stays.
    void keyboardCrossesRows()
    {
        ProxiesFixture f;
        f.app.groups()->setValue({group("Keys", GroupType::Selector, nodes("k", 23))});
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        QQuickItem *grid = screen.findVisible(QStringLiteral("proxyGrid"));
        const auto focused = [grid] {
            QStringList names;
            for (QQuickItem *card : cardsInView(grid)) {
                if (card->property("focused").toBool())
                    names << card->property("name").toString();
            }
            return names.join(QLatin1Char(','));
        };
        screen.find(QStringLiteral("tabStrip"))->forceActiveFocus();
        screen.key(Qt::Key_Down);
        QTRY_VERIFY(grid->hasActiveFocus());
        QTRY_COMPARE(columnsInView(grid), 5);
        QCOMPARE(focused(), QStringLiteral("k 0001"));
        const QList<QPair<Qt::Key, QString>> steps{
            {Qt::Key_Right, "k 0002"}, {Qt::Key_Right, "k 0003"}, {Qt::Key_Right, "k 0004"},
            {Qt::Key_Right, "k 0005"}, {Qt::Key_Right, "k 0006"}, {Qt::Key_Left, "k 0005"},
            {Qt::Key_Up, "k 0005"},    {Qt::Key_Down, "k 0010"},  {Qt::Key_Down, "k 0015"},
            {Qt::Key_Down, "k 0020"},  {Qt::Key_Down, "k 0020"},  {Qt::Key_Right, "k 0021"},
            {Qt::Key_Right, "k 0022"}, {Qt::Key_Right, "k 0023"}, {Qt::Key_Right, "k 0023"},
        };
        for (const auto &[key, expected] : steps) {
            screen.key(key);
            QCOMPARE(focused(), expected);
            QVERIFY(grid->hasActiveFocus());
        }
        QVERIFY(screen.clean());
    }

    // Scrolled far down a large group, the rows that come into view reuse the cards of those
    // that left: each card in view shows the proxy of its place and that proxy's delay, and a
    // tap on one picks the proxy it shows.
    void scrolledCardsShowTheirPlaces()
    {
        ProxiesFixture f;
        f.app.groups()->setValue({group("Big", GroupType::Selector, nodes("b", 1000))});
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        QQuickItem *grid = screen.findVisible(QStringLiteral("proxyGrid"));
        QVERIFY(grid);
        QList<QPointer<QQuickItem>> first;
        for (QQuickItem *card : itemsNamed(grid, u"proxyCard"))
            first << card;
        // As a hand on a wheel scrolls, a frame at a time.
        for (int step = 0; step < 40; ++step) {
            grid->setProperty("contentY", grid->property("contentY").toReal() + 120);
            QTest::qWait(10);
        }
        QTRY_VERIFY(!cardsInView(grid).isEmpty() &&
                    cardsInView(grid).front()->property("name").toString() >
                        QStringLiteral("b 0100"));
        QTRY_COMPARE(misplacedCard(grid, QStringLiteral("b")), QString());
        const QList<QQuickItem *> shown = cardsInView(grid);
        QVERIFY(std::ranges::any_of(first, [&shown](const QPointer<QQuickItem> &card) {
            return card && shown.contains(card.data());
        }));
        QVERIFY(std::ranges::none_of(
            shown, [](QQuickItem *card) { return card->property("selected").toBool(); }));

        QQuickItem *target = shown.at(shown.size() / 2);
        const QString name = target->property("name").toString();
        f.setDelay(name, 123);
        QTRY_COMPARE(target->property("delayText").toString(), QStringLiteral("123 ms"));
        for (QQuickItem *card : cardsInView(grid)) {
            if (card != target)
                QCOMPARE(card->property("delayText").toString(), QString());
        }

        QTest::mouseClick(
            screen.window(), Qt::LeftButton, {},
            target->mapToScene(QPointF(target->width() / 3, target->height() / 2)).toPoint());
        QTRY_COMPARE(f.selections.size(), 1);
        QCOMPARE(f.selections.first(), qMakePair(QStringLiteral("Big"), name));
        QTRY_VERIFY(target->property("selected").toBool());
        QCOMPARE(std::ranges::count_if(
                     cardsInView(grid),
                     [](QQuickItem *card) { return card->property("selected").toBool(); }),
                 1);
        QVERIFY(screen.clean());
    }

    // After the grid's width, card size, sort or layout changes, also while a grid is still
    // being made, a reader is offered the cards that are drawn, each once and named, and no
    // card is left half made.
    void readerListsTheCardsDrawn()
    {
        ProxiesFixture f;
        // Names with flags, as subscriptions give them: a card draws those in a part of its
        // own, made with it.
        const QString flag = QStringLiteral("\U0001F1ED\U0001F1F0 m");
        f.app.groups()->setValue({group("Many", GroupType::Selector, nodes(flag, 60)),
                                  group("Few", GroupType::Selector, nodes("f", 7))});
        for (int i = 1; i <= 60; i += 7)
            f.setDelay(QStringLiteral("%1 %2").arg(flag).arg(i, 4, 10, QLatin1Char('0')), 300 - i);
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {1280, 800}, incubation));
        QAccessible::setActive(true);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        const QList<std::pair<const char *, std::function<void()>>> changes{
            {"narrower", [&] { screen.resize(700, 800); }},
            {"narrow", [&] { screen.resize(480, 800); }},
            {"wide", [&] { screen.resize(1280, 800); }},
            {"a delay test running, then narrower and wider",
             [&] {
                 f.holdTests = true;
                 screen.find(QStringLiteral("page"))
                     ->property("viewModel")
                     .value<ProxiesViewModel *>()
                     ->delayTestCurrentGroup();
                 for (int width : {600, 1000, 480, 1280, 700, 1100, 520, 1280}) {
                     screen.resize(width, 800);
                     QTest::qWait(3);
                 }
             }},
            {"a grid made again while the window narrows",
             [&] {
                 auto *vm = screen.find(QStringLiteral("page"))
                                ->property("viewModel")
                                .value<ProxiesViewModel *>();
                 vm->selectTab(1);
                 QTRY_VERIFY(screen.findVisible(QStringLiteral("page_Few")));
                 // The grid left behind goes a moment later.
                 QTest::qWait(400);
                 vm->selectTab(0);
                 for (int width : {1000, 800, 640, 520, 900, 480, 1280, 520, 1000, 600}) {
                     QTest::qWait(2);
                     screen.resize(width, 800);
                 }
             }},
            {"expanded cards",
             [&] { f.setStyle([](ProxiesStyle &s) { s.cardType = ProxyCardType::expand; }); }},
            {"sorted by delay",
             [&] { f.setStyle([](ProxiesStyle &s) { s.sortType = ProxiesSortType::delay; }); }},
            {"list layout, groups unfolded, narrower and sorted anew while it is made",
             [&] {
                 f.editProfile([](Profile &p) {
                     p.unfoldSet.insert(QStringLiteral("Many"));
                     p.unfoldSet.insert(QStringLiteral("Few"));
                 });
                 f.setStyle([](ProxiesStyle &s) { s.type = ProxiesType::list; });
                 for (int width : {900, 700, 520}) {
                     QTest::qWait(8);
                     screen.resize(width, 800);
                 }
                 f.setStyle([](ProxiesStyle &s) { s.sortType = ProxiesSortType::name; });
             }},
            {"tab layout, then wider and sorted anew while it is made",
             [&] {
                 f.setStyle([](ProxiesStyle &s) { s.type = ProxiesType::tab; });
                 QTest::qWait(10);
                 screen.resize(1100, 800);
                 QTest::qWait(10);
                 f.setStyle([](ProxiesStyle &s) { s.sortType = ProxiesSortType::none; });
             }},
            {"small cards by name, then narrow while the grid changes",
             [&] {
                 f.setStyle([](ProxiesStyle &s) {
                     s.cardType = ProxyCardType::min;
                     s.sortType = ProxiesSortType::name;
                 });
                 screen.resize(600, 800);
                 QTest::qWait(5);
                 screen.resize(900, 800);
             }},
        };
        QStringList faults;
        for (const auto &[name, change] : changes) {
            change();
            // The screen settles: what is offered stays the same for a few frames.
            QStringList last;
            for (int settled = 0, i = 0; settled < 3 && i < 100; ++i) {
                QTest::qWait(30);
                QStringList now;
                for (const AccessibleNode &node : accessibleTree(screen.window()))
                    now << node.path;
                settled = now == last && !now.isEmpty() ? settled + 1 : 0;
                last = now;
            }
            QTRY_VERIFY2(screen.findVisible(QStringLiteral("proxyCard")), name);
            for (const QString &fault : cardsReadButNotDrawn(screen.window()))
                faults << QLatin1String(name) + QStringLiteral(": ") + fault;
        }
        QAccessible::setActive(false);
        // The held delay test ends before the fixture goes.
        f.holdTests = false;
        auto *vm =
            screen.find(QStringLiteral("page"))->property("viewModel").value<ProxiesViewModel *>();
        QTRY_VERIFY(!vm->testing());
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(screen.clean());
    }

    // The more button shows only while the tabs overflow; it opens the group chooser, whose
    // choice shows its tab.
    void tabOverflow_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("three groups, wide") << 3 << 1280 << false;
        QTest::newRow("thirty groups, narrow") << 30 << 480 << true;
    }
    void tabOverflow()
    {
        QFETCH(int, groups);
        QFETCH(int, width);
        QFETCH(bool, overflow);
        ProxiesFixture f;
        std::vector<Group> list;
        for (int i = 1; i <= groups; ++i)
            list.push_back(group(QStringLiteral("Group %1").arg(i), GroupType::Selector,
                                 nodes(QStringLiteral("g%1").arg(i), 3)));
        f.app.groups()->setValue(list);
        TimedIncubation incubation;
        ScreenHarness screen;
        QVERIFY(showScreen(screen, {width, 800}, incubation));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("proxyCard")));
        // The tabs are measured once laid out, which takes longer on a busy machine.
        if (overflow)
            QTRY_VERIFY(screen.findVisible(QStringLiteral("moreGroupsButton")));
        else
            QCOMPARE(screen.findVisible(QStringLiteral("moreGroupsButton")), nullptr);
        if (overflow) {
            screen.click(QStringLiteral("moreGroupsButton"));
            QTRY_VERIFY(screen.findVisible(QStringLiteral("choice_Group 2")));
            QQuickItem *choice = screen.findVisible(QStringLiteral("choice_Group 2"));
            // The sheet has slid in.
            QTRY_VERIFY(choice->mapToScene({0, choice->height()}).y() < 800);
            QTest::qWait(400);
            screen.click(QStringLiteral("choice_Group 2"));
            QTRY_VERIFY(!screen.findVisible(QStringLiteral("groupChooser")));
            auto *vm = screen.find(QStringLiteral("page"))
                           ->property("viewModel")
                           .value<ProxiesViewModel *>();
            QCOMPARE(vm->currentIndex(), 1);
            QTRY_COMPARE(f.currentGroups.last(), QStringLiteral("Group 2"));
        }
        QVERIFY(screen.clean());
    }
};

QTEST_MAIN(TestProxiesView)
#include "tst_proxies_view.moc"
