#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "clash/clash_core.h"
#include "common/async/debouncer.h"
#include "common/async/timings.h"
#include "common/config/preferences_store.h"
#include "common/platform/process_command_runner.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "manager/proxy_manager.h"
#include "proxy/system_proxy.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/accessibility_walk.h"
#include "support/item_tree.h"
#include "support/live_core.h"
#include "support/run_task.h"
#include "support/screen_harness.h"
#include "support/standin_home.h"
#include "theme/text_scale.h"
#include "views/core_settings/core_settings_source.h"
#include "views/dashboard/dashboard_context.h"
#include "views/dashboard/dashboard_layout.h"
#include "views/dashboard/dashboard_view_model.h"
#include "views/dashboard/network_detection_model.h"
#include "views/dashboard/node_selection_model.h"
#include "views/dashboard/plan_info_model.h"
#include "views/dashboard/plan_panel.h"
#include "views/dashboard/start_button_model.h"
#include "views/dashboard/switch_card_model.h"
#include "views/dashboard/traffic_model.h"
#include "widgets/navigation/navigator.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

// References the static QML plugins so that they are linked in. The dashboard opens settings
// sheets and other screens, so it needs their modules as well as its own.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)

using namespace std::chrono_literals;
using W = DashboardWidget;

namespace {
// Gives QVERIFY a plain bool from a coroutine. The task is moved because QCoro tasks cannot be
// copied.
bool runTaskOk(QCoro::Task<bool> task)
{
    return runTask(std::move(task));
}

const QString kViewUrl = QStringLiteral("qrc:/qt/qml/Tavrix/Views/Dashboard/DashboardView.qml");

// The view model hands its cards to QML as plain integers. Turning them back into enum values lets
// a test compare whole lists in order.
std::vector<W> kinds(const QVariantList &values)
{
    std::vector<W> out;
    for (const QVariant &value : values)
        out.push_back(static_cast<W>(value.toInt()));
    return out;
}
} // namespace

// The panel as the plan card sees it: a token and a subscription, or a failure.
class FakePlanPanel : public PlanPanel {
public:
    // Completes without waiting on anything, so the login check needs no network. Leaving
    // storedToken unset plays a user who is not logged in.
    QCoro::Task<std::optional<QString>> token() override
    {
        co_return std::optional<QString>(storedToken);
    }
    QCoro::Task<SubscribeData> subscription() override
    {
        // Counted before the failure is thrown, so failed attempts are included. planCard() relies
        // on this to know that its failing refresh has really run.
        ++fetches;
        // The exception leaves through the task and reaches whoever awaits it, as a failed request
        // would.
        if (failure)
            throw std::runtime_error(failure->toStdString());
        co_return SubscribeData(data);
    }

    std::optional<QString> storedToken;
    std::optional<QString> failure;
    SubscribeData data;
    int fetches = 0;
};

// The dashboard over a standalone world (whose canned core the status cards ask), with the
// controller's operations recorded.
struct DashboardFixture {
    // The members below are built top to bottom and destroyed in reverse. The panel and the world
    // come first because the rest refers to them.
    FakePlanPanel planPanel;
    StandaloneWorld world;
    GlobalState &state = world.state;
    AppStateCells &app = world.app;
    ConfigCells &config = world.config;
    ViewState &view = world.view;
    Debouncer debouncer;
    // Takes the state and the debouncer by name, so both must be declared above it.
    DetectionState detection{state, debouncer, {}};
    DashboardRefreshManager refresh;
    RecordingCommands &commands = world.commands;
    // The settings sheets work over the same cells.
    CoreSettingsSource settings{world.context};
    // Built in the constructor's body, once the services it refers to exist. As the last member it
    // is destroyed first.
    std::unique_ptr<DashboardContext> context;

    // `core` answers the dashboard's calls on the core instead of the canned one.
    explicit DashboardFixture(CoreLink *core = nullptr)
        : world(core)
    {
        context = std::make_unique<DashboardContext>(DashboardContext::Services{
            .screens = world.context,
            .debouncer = debouncer,
            .detection = detection,
            .refresh = refresh,
        });
        // QML-created models find their services through these static pointers, so they are set
        // before any page loads. They hold one fixture at a time: a second one would take them
        // over and clear them when it ends.
        DashboardContext::setProcessInstance(context.get());
        PlanPanel::setProcessInstance(&planPanel);
        CoreSettingsSource::setProcessInstance(&settings);
    }
    ~DashboardFixture()
    {
        // Runs before any member is destroyed, so the static pointers never outlive what they
        // point to.
        CoreSettingsSource::setProcessInstance(nullptr);
        PlanPanel::setProcessInstance(nullptr);
        DashboardContext::setProcessInstance(nullptr);
    }

    void setCards(std::vector<W> cards)
    {
        // Reads the whole settings record, changes the card list and writes it back, which leaves
        // the other settings as they were.
        AppSettingProps settings = config.appSetting()->value();
        settings.dashboardWidgets = std::move(cards);
        config.appSetting()->setValue(settings);
    }
    std::vector<W> storedCards() const { return config.appSetting()->value().dashboardWidgets; }
    void makeReady()
    {
        // Start-up finished and at least one profile: the two conditions the start button needs
        // before it acts.
        app.init()->setValue(true);
        config.profiles()->setValue({Profile{}});
    }
};

// Qt Test runs the slots in declaration order and feeds a slot from the one with the same name
// plus "_data". Only the shortened timings are shared between tests; cells and commands belong to
// the fixture of each test.
class TestDashboardViews : public QObject {
    Q_OBJECT

    std::optional<ScopedTimings> m_timings;

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The resolver returns an optional that is dereferenced unchecked, so "en" has to stay a
        // supported language. The expected texts below are the English ones.
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
        // Shortens delays to a twentieth, so that debounces and notices pass quickly. The lock of
        // the start button is set apart at 150 ms, long enough for two clicks in a row to fall
        // inside it.
        Timings fast = Timings{}.scaled(0.05);
        fast.startButtonLock = 150ms;
        // Kept in a member, so the timings stay in force until the test object is destroyed.
        m_timings.emplace(fast);
    }

    // The limits belong to the narrower layout: 640 still gives 8 columns and 960 still gives 12,
    // while one pixel more moves up a step.
    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("0") << 0.0 << 8;
        QTest::newRow("320") << 320.0 << 8;
        QTest::newRow("640") << 640.0 << 8;
        QTest::newRow("641") << 641.0 << 12;
        QTest::newRow("960") << 960.0 << 12;
        QTest::newRow("961") << 961.0 << 16;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(DashboardLayout::columns(width), columns);
    }

    // At scale 1.0 a card is 100 per row less one spacing of 16: one row gives 84, two give 184
    // and 0.72 rows give 56. Zero rows give 0 and not -16.
    void sizes_data()
    {
        QTest::addColumn<double>("textScale");
        QTest::addColumn<double>("rows");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("height");
        QTest::newRow("1.0, one row") << 1.0 << 1.0 << 16.0 << 84.0;
        QTest::newRow("1.0, two rows") << 1.0 << 2.0 << 16.0 << 184.0;
        QTest::newRow("1.4, one row") << 1.4 << 1.0 << 19.2 << 100.8;
        QTest::newRow("0.8, one row") << 0.8 << 1.0 << 14.4 << 75.6;
        QTest::newRow("1.0, 0.72 rows") << 1.0 << 0.72 << 16.0 << 56.0;
        QTest::newRow("no rows") << 1.0 << 0.0 << 16.0 << 0.0;
    }
    void sizes()
    {
        QFETCH(double, textScale);
        QFETCH(double, rows);
        QFETCH(double, spacing);
        QFETCH(double, height);
        // The text scale is damped before it reaches sizes: only half of the change counts. A text
        // scale of 1.4 gives 1.2, hence a spacing of 19.2 and a height of 100.8, and 0.8 gives
        // 0.9.
        const double scale = theme::TextScale::sizeScale(textScale);
        QVERIFY(qFuzzyCompare(DashboardLayout::spacing(scale), spacing));
        // One is added on both sides because qFuzzyCompare works relative to the values and is
        // unusable against zero, which the "no rows" case expects.
        QVERIFY(qFuzzyCompare(DashboardLayout::widgetHeight(rows, scale) + 1, height + 1));
    }

    // Milliseconds are cut off and not rounded: 3599999 is 59:59. Hours grow to three digits, and
    // anything beyond 999:59:59, which is 3599999 seconds, stays at that text.
    void runTime_data()
    {
        QTest::addColumn<std::optional<std::int64_t>>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("stopped") << std::optional<std::int64_t>() << "00:00:00";
        QTest::newRow("0") << std::optional<std::int64_t>(0) << "00:00:00";
        QTest::newRow("999 ms") << std::optional<std::int64_t>(999) << "00:00:00";
        QTest::newRow("59:59.999") << std::optional<std::int64_t>(3599999) << "00:59:59";
        QTest::newRow("1 h") << std::optional<std::int64_t>(3600000) << "01:00:00";
        QTest::newRow("99:59:59") << std::optional<std::int64_t>(359999000) << "99:59:59";
        QTest::newRow("100 h") << std::optional<std::int64_t>(360000000) << "100:00:00";
        QTest::newRow("999:59:59") << std::optional<std::int64_t>(3599999000) << "999:59:59";
        QTest::newRow("1000 h, capped") << std::optional<std::int64_t>(3600000000) << "999:59:59";
        // Large enough to overflow 32 bits even when counted in seconds, so the arithmetic has to
        // stay 64-bit up to the cap.
        QTest::newRow("far beyond")
            << std::optional<std::int64_t>(INT64_C(9000000000000)) << "999:59:59";
    }
    void runTime()
    {
        QFETCH(std::optional<std::int64_t>, ms);
        QFETCH(QString, text);
        QCOMPARE(DashboardLayout::formatRunTime(ms), text);
    }

    // Width counts UTF-16 units: 1 up to code 127 and 2 above. The limit is 12, so "Tavrix" plus
    // three Chinese characters is 6 + 6 and just fits, while thirteen ASCII letters do not.
    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << 0 << true;
        QTest::newRow("five Chinese") << "我的仪表盘" << 10 << true;
        QTest::newRow("six Chinese") << "我的新仪表盘" << 12 << true;
        QTest::newRow("seven Chinese") << "这是我的仪表盘" << 14 << false;
        QTest::newRow("twelve ASCII") << "abcdefghijkl" << 12 << true;
        QTest::newRow("thirteen ASCII") << "abcdefghijklm" << 13 << false;
        QTest::newRow("mixed") << "Tavrix仪表盘" << 12 << true;
        // An emoji is two UTF-16 code units above 127: width 4.
        QTest::newRow("emoji") << "😀😀😀" << 12 << true;
        // The accented letter is above 127 and counts double: 3 + 2 = 5.
        QTest::newRow("accented Latin") << "Café" << 5 << true;
    }
    void title()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(bool, accepted);
        QCOMPARE(DashboardLayout::titleWidth(title), width);
        // An empty error text means the title is accepted. The wording is compared only for
        // refused titles.
        QCOMPARE(DashboardLayout::titleError(title).isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(DashboardLayout::titleError(title),
                     QStringLiteral("Too long (Max 6 Chinese or 12 English)"));
    }

    // Two letters of either case become a flag by mapping each to its regional indicator: J is the
    // tenth letter, so U+1F1E6 plus 9 gives U+1F1EF. Any other length is returned in upper case
    // without a flag.
    void flags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("jp") << "jp" << QString::fromUtf8("\U0001F1EF\U0001F1F5");
        QTest::newRow("US") << "US" << QString::fromUtf8("\U0001F1FA\U0001F1F8");
        QTest::newRow("three letters") << "usa"
                                       << "USA";
        QTest::newRow("one letter") << "x"
                                    << "X";
        QTest::newRow("empty") << ""
                               << "";
    }
    void flags()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(DashboardLayout::countryFlag(code), shown);
    }

    // The card table: what is shown of a stored list, and what can be added.
    void cardKinds()
    {
        // Mixes three kinds the page does not show with a repeated trafficUsage. Unshown kinds are
        // dropped, and a duplicate keeps only its first place.
        const std::vector<W> stored{W::networkSpeedSmall, W::trafficUsage, W::vpnButton,
                                    W::outboundModeV2,    W::tunButton,    W::trafficUsage};
        QCOMPARE(DashboardLayout::shownKinds(stored),
                 (std::vector<W>{W::trafficUsage, W::tunButton}));
        // Addable cards are those not yet on the page, without the kinds that are not offered at
        // all. They come in a fixed order, with networkSpeed first and the start button last.
        const std::vector<W> addable = DashboardLayout::addableKinds({W::trafficUsage});
        QCOMPARE(addable.front(), W::networkSpeed);
        for (W hidden : {W::networkSpeedSmall, W::outboundModeV2, W::vpnButton, W::trafficUsage})
            QVERIFY(std::ranges::find(addable, hidden) == addable.end());
        QCOMPARE(addable.back(), W::startButton);
        QCOMPARE(DashboardLayout::card(W::planInfo).columns, 8);
        QCOMPARE(DashboardLayout::card(W::networkSpeed).columns, 8);
        QCOMPARE(DashboardLayout::card(W::startButton).columns, 4);
        // Edit mode reads this flag when it decides which cards get a delete badge.
        QVERIFY(!DashboardLayout::card(W::startButton).deletable);
        QVERIFY(DashboardLayout::card(W::tunButton).deletable);
    }

    // Before the first sample the chart is flat with the zero speed; 30 samples give 32
    // points; totals show value and unit.
    void trafficFigures()
    {
        DashboardFixture f;
        TrafficModel model;
        model.setContext(f.context.get());
        // Two points at zero are the smallest set that still draws a line.
        QCOMPARE(model.speedPoints(), (QList<QPointF>{{0, 0}, {1, 0}}));
        QCOMPARE(model.speedText(), QStringLiteral("↑ 0.00B/s   ↓ 0.00B/s"));
        // With no traffic at all the two halves are equal, so the ring has something to draw.
        QCOMPARE(model.uploadSlice(), model.downloadSlice());

        QSignalSpy samples(&model, &TrafficModel::samplesChanged);
        // Appends 31 samples with uploads 0 to 30 and a constant download of 1000. The cell keeps
        // the latest 30, so the first one drops out.
        for (int i = 0; i < 31; ++i)
            CellOperations::append(*f.app.traffics(), Traffic(i, 1000));
        // Counted per append: the signal comes also when the list is full and its length no longer
        // changes.
        QCOMPARE(samples.size(), 31);
        const QList<QPointF> points = model.speedPoints();
        QCOMPARE(points.size(), 32);
        // The two leading points take x 0 and 1, so the 30 samples run from 2 to 31. The height is
        // upload plus download, here 30 + 1000.
        QCOMPARE(points.last(), QPointF(31, 30 + 1000));
        QCOMPARE(model.speedText(), QStringLiteral("↑ 30.00B/s   ↓ 1000.00B/s"));

        // Straddles the unit limit: 1024 is still shown in bytes, while 1025 becomes 1.00 KB. The
        // unit changes above 1024 and not at it.
        f.app.totalTraffic()->setValue(Traffic(1024, 1025));
        QCOMPARE(model.uploadValue(), QStringLiteral("1024.00"));
        QCOMPARE(model.uploadUnit(), QStringLiteral("B"));
        QCOMPARE(model.downloadValue(), QStringLiteral("1.00"));
        QCOMPARE(model.downloadUnit(), QStringLiteral("KB"));
        // The slice for 1024 uploaded bytes is 1025, so it is not the bare byte count.
        QCOMPARE(model.uploadSlice(), 1025.0);
    }

    // Two clicks within the lock make one toggle, after the debounce; the lock then lifts.
    // Without a profile or before start-up the card does not act.
    void startButtonClicks()
    {
        DashboardFixture f;
        StartButtonModel model;
        model.setContext(f.context.get());
        QVERIFY(!model.enabled());
        // Clicked while disabled. The proof comes later: the first recorded change is the one from
        // the click made when the card was enabled.
        model.click();
        f.app.init()->setValue(true);
        QVERIFY(!model.enabled()); // no profile yet
        f.config.profiles()->setValue({Profile{}});
        QVERIFY(model.enabled());
        QCOMPARE(model.runTimeText(), QStringLiteral("00:00:00"));

        // The lock is taken at once, while the command itself waits for the debounce. That is why
        // locked() is checked directly and the command is polled for.
        model.click();
        QVERIFY(model.locked());
        model.click();
        // The exact list is compared, so a second toggle from the locked click would show up as an
        // extra entry.
        QTRY_COMPARE(f.commands.statusChanges, QList<bool>{true});
        QTRY_VERIFY(!model.locked());
        // The recorded command starts nothing, so the run time is set by hand. A run time being
        // present is what makes the model report running.
        f.app.runTime()->setValue(3600000);
        QVERIFY(model.running());
        QCOMPARE(model.runTimeText(), QStringLiteral("01:00:00"));
        // The direction comes from the current state: the same click that asked for true while
        // stopped now asks for false.
        model.click();
        QTRY_COMPARE(f.commands.statusChanges, (QList<bool>{true, false}));
    }

    // A restart runs only while running and reports success only when it went through.
    void startButtonRestart()
    {
        DashboardFixture f;
        f.makeReady();
        StartButtonModel model;
        model.setContext(f.context.get());
        MessageManager *notices = f.state.messages();
        // There is no run time yet, so this has to return without asking the controller.
        model.restart();
        QCOMPARE(f.commands.restarts, 0);
        f.app.runTime()->setValue(1000);
        model.restart();
        QTRY_COMPARE(f.commands.restarts, 1);
        QTRY_COMPARE(notices->currentText(), QStringLiteral("Success"));
        // Waits for the first notice to go away. Otherwise the later check for no text would meet
        // the old "Success".
        QTRY_COMPARE(notices->currentText(), QString());
        f.commands.restartWorks = false;
        model.restart();
        QTRY_COMPARE(f.commands.restarts, 2);
        // Nothing signals the absence of a notice, so the test leaves a wrong one a moment to
        // appear. The empty queue then rules out one still waiting its turn.
        QTest::qWait(50);
        QCOMPARE(notices->currentText(), QString());
        QCOMPARE(notices->pendingCount(), std::size_t(0));
    }

    // The card shows the failure text, "timeout" after a cancelled check, and the flag of
    // the address's country.
    void detectionCard()
    {
        DashboardFixture f;
        NetworkDetectionModel model;
        model.setContext(f.context.get());
        // Before any result the model counts as loading, and neither address nor error is shown.
        QVERIFY(model.loading());
        QVERIFY(!model.hasIpInfo());
        // Finished with neither an address nor a message is how a cancelled check looks, and the
        // model fills in the word itself.
        f.detection.setState({.isLoading = false, .ipInfo = {}, .errorMessage = {}});
        QCOMPARE(model.errorText(), QStringLiteral("timeout"));
        f.detection.setState(
            {.isLoading = false, .ipInfo = {}, .errorMessage = QStringLiteral("Please try")});
        QCOMPARE(model.errorText(), QStringLiteral("Please try"));
        // The country code arrives in lower case and still yields a flag, since the flag helper
        // accepts both cases.
        f.detection.setState({.isLoading = false,
                              .ipInfo = IpInfo{QStringLiteral("203.0.113.9"), QStringLiteral("de")},
                              .errorMessage = {}});
        QCOMPARE(model.flag(), QString::fromUtf8("\U0001F1E9\U0001F1EA"));
        QCOMPARE(model.ip(), QStringLiteral("203.0.113.9"));
    }

    // The page shows the stored cards with the start button last, in the grid's columns.
    void pageShowsCards()
    {
        DashboardFixture f;
        // The start button is left out of the stored list on purpose: the view model has to add it
        // at the end by itself.
        f.setCards({W::networkSpeed, W::trafficUsage, W::networkDetection, W::planInfo});
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        auto *model = screen.root()->property("model").value<DashboardViewModel *>();
        QVERIFY(model);
        QCOMPARE(kinds(model->shownCards()),
                 (std::vector<W>{W::networkSpeed, W::trafficUsage, W::networkDetection, W::planInfo,
                                 W::startButton}));
        // 1280 is above 960, hence 16 columns. After the resize, 480 falls into the 8-column
        // range.
        QCOMPARE(model->columns(), 16);
        QVERIFY(screen.find(QStringLiteral("startButtonCard")));
        QVERIFY(screen.find(QStringLiteral("networkSpeedCard")));
        QVERIFY(screen.find(QStringLiteral("trafficUsageCard")));
        QVERIFY(screen.find(QStringLiteral("networkDetectionCard")));
        QCOMPARE(screen.find(QStringLiteral("dashboardView"))->property("title").toString(),
                 QStringLiteral("Dashboard"));
        screen.resize(480, 800);
        // The width reaches the model through the scene's layout, so the new column count is
        // polled for.
        QTRY_COMPARE(model->columns(), 8);
        QVERIFY(screen.clean());
    }

    // A spinner stays in the scene only while it spins or fades out: the style's spinner
    // animates whenever it is visible, so a faded one left in would keep the window drawing.
    void spinnersLeaveWhenDone()
    {
        DashboardFixture f;
        f.setCards({W::networkDetection});
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        QQuickItem *start = screen.find(QStringLiteral("startSpinner"));
        QQuickItem *ip = screen.find(QStringLiteral("ipSpinner"));
        QVERIFY(start && ip);
        // The fixture has not been made ready yet, so the start card is still waiting for
        // start-up.
        QVERIFY(start->isVisible()); // starting up
        QVERIFY(ip->isVisible());    // the first check is under way
        f.makeReady();
        f.detection.setState(
            {.isLoading = false, .ipInfo = {}, .errorMessage = QStringLiteral("Please try")});
        // Polled because the spinner fades out first and turns invisible only at the end of the
        // fade.
        QTRY_VERIFY(!start->isVisible());
        QTRY_VERIFY(!ip->isVisible());
        // A new check has to bring the spinner back, so hiding it must not be final.
        f.detection.setState({.isLoading = true, .ipInfo = {}, .errorMessage = {}});
        QTRY_VERIFY(ip->isVisible());
        QVERIFY(screen.clean());
    }

    // Edit mode: the start button has no delete badge, a deletion is stored at once and
    // survives leaving the page; a back action leaves edit mode and stays.
    void editMode()
    {
        DashboardFixture f;
        f.setCards({W::trafficUsage, W::startButton, W::networkDetection});
        // Held by pointer because the page is destroyed halfway through, to see what a second one
        // reads from the store.
        auto screen = std::make_unique<ScreenHarness>();
        QVERIFY(screen->showFile(kViewUrl, {1280, 800}));
        auto *model = screen->root()->property("model").value<DashboardViewModel *>();
        QVERIFY(!screen->findVisible(QStringLiteral("addCardButton")));
        screen->click(QStringLiteral("editButton"));
        QVERIFY(model->editing());
        QVERIFY(screen->findVisible(QStringLiteral("addCardButton")));
        QQuickItem *grid = screen->find(QStringLiteral("dashboardEditGrid"));
        QVERIFY(grid);
        // The grid is created with edit mode and needs a layout pass. Without a height, the
        // positions used for the click below would mean nothing.
        QTRY_VERIFY(grid->height() > 0);

        // One badge per deletable card.
        const QList<QQuickItem *> badges = itemsNamed(grid, u"deleteBadge");
        // Hidden badges exist in the tree too, so visible ones are counted. Three cards with an
        // undeletable start button leave two.
        QCOMPARE(std::count_if(badges.cbegin(), badges.cend(),
                               [](QQuickItem *badge) { return badge->isVisible(); }),
                 2);

        // Card items are named after the numeric value of their kind.
        QQuickItem *traffic = screen->find(QStringLiteral("card_%1").arg(int(W::trafficUsage)));
        QVERIFY(traffic);
        QQuickItem *slot = traffic->parentItem();
        // The badge belongs to the slot around the card and not to the card itself. The climb ends
        // at the first ancestor with a deleteProgress property, which marks the slot.
        while (slot && !slot->property("deleteProgress").isValid())
            slot = slot->parentItem();
        QVERIFY(slot);
        QQuickItem *badge = ScreenHarness::findIn(slot, QStringLiteral("deleteBadge"));
        QVERIFY(badge);
        // A mouse event needs window coordinates, so the centre is mapped out of the badge's own
        // system first.
        const QPointF centre = badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2));
        QTest::mouseClick(screen->window(), Qt::LeftButton, {}, centre.toPoint());
        // The order of the remaining cards is part of the check. The write is polled for, as it
        // need not happen within the click.
        QTRY_COMPARE(f.storedCards(), (std::vector<W>{W::startButton, W::networkDetection}));

        // A back action: edit mode ends, the page stays.
        Navigator::instance()->back();
        // The navigator takes the back action for edit mode. The model is still used afterwards,
        // so the page has to be alive.
        QTRY_VERIFY(!model->editing());
        QCOMPARE(kinds(model->shownCards()), (std::vector<W>{W::startButton, W::networkDetection}));
        QVERIFY(screen->clean());
        // Destroys the first page before the second is built, so that the new one can get its
        // cards from the settings only.
        screen.reset();
        // The page comes back in view mode with the removal kept.
        ScreenHarness again;
        QVERIFY(again.showFile(kViewUrl, {1280, 800}));
        auto *next = again.root()->property("model").value<DashboardViewModel *>();
        QVERIFY(!next->editing());
        QCOMPARE(kinds(next->shownCards()), (std::vector<W>{W::startButton, W::networkDetection}));
        QVERIFY(again.clean());
    }

    // Leaving edit mode when there is no edit grid (nothing to read an order from) keeps the
    // stored cards as they are instead of storing an empty list.
    void leavingEditModeWithoutAGridKeepsTheCards()
    {
        DashboardFixture f;
        f.setCards({W::trafficUsage, W::startButton});
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        auto *model = screen.root()->property("model").value<DashboardViewModel *>();
        // A null value in place of the grid, as QML would pass when the item does not exist.
        const QVariant noGrid = QVariant::fromValue(nullptr);
        // Called by name through the meta-object, the way QML calls it. The first call enters edit
        // mode and the second leaves it, which is where the order would be read from the grid.
        QVERIFY(QMetaObject::invokeMethod(model, "toggleEditing", Q_ARG(QVariant, noGrid)));
        QVERIFY(model->editing());
        QVERIFY(QMetaObject::invokeMethod(model, "toggleEditing", Q_ARG(QVariant, noGrid)));
        QVERIFY(!model->editing());
        // Leaves time for a delayed write, which must not happen.
        QTest::qWait(50);
        QCOMPARE(f.storedCards(), (std::vector<W>{W::trafficUsage, W::startButton}));
        QCOMPARE(kinds(model->shownCards()), (std::vector<W>{W::trafficUsage, W::startButton}));
        QVERIFY(screen.clean());
    }

    // Adding from the sheet appends the card and stores it; with every card shown the add
    // button goes.
    void addCards()
    {
        DashboardFixture f;
        // Asking with nothing stored returns each card that can be added. Taking one out leaves a
        // page with exactly one card missing.
        std::vector<W> all = DashboardLayout::addableKinds({});
        all.erase(std::ranges::find(all, W::ipv6Switch));
        f.setCards(all);
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        auto *model = screen.root()->property("model").value<DashboardViewModel *>();
        QCOMPARE(kinds(model->addableCards()), std::vector<W>{W::ipv6Switch});
        screen.click(QStringLiteral("editButton"));
        QVERIFY(screen.findVisible(QStringLiteral("addCardButton")));
        // Calls the model directly and skips the sheet, which has a test of its own below.
        model->requestAdd(static_cast<int>(W::ipv6Switch));
        QTRY_COMPARE(f.storedCards().back(), W::ipv6Switch);
        // Once nothing is left to add, the button has to go even though edit mode is still on.
        QTRY_VERIFY(model->addableCards().isEmpty());
        QVERIFY(!screen.findVisible(QStringLiteral("addCardButton")));
        screen.click(QStringLiteral("editButton"));
        QVERIFY(!model->editing());
        QVERIFY(screen.clean());
    }

    // A card added from the sheet shows on the page at once, under the sheet that is still
    // open, and the page stays out of a reader's reach until the sheet goes.
    void addedCardShowsUnderTheSheet()
    {
        DashboardFixture f;
        f.setCards({W::trafficUsage, W::networkDetection});
        ScreenHarness screen;
        // The page is given to the overlay host as its backdrop, which is what lets the host take
        // it out of the accessibility tree while a sheet is open.
        QVERIFY(screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                                "import Tavrix.Views.Dashboard\n"
                                "Item {\n    DashboardView { id: page; anchors.fill: parent }\n"
                                "    OverlayHost { backdrop: page }\n}\n",
                                {1280, 800}));
        QQuickItem *page = screen.find(QStringLiteral("dashboardView"));
        QVERIFY(page);
        // Counts anew at each call. Cards are recognised by an object name ending in "Card", and
        // the sheet's own "addCard" entries are left out.
        const auto cardsShown = [page] {
            const QList<QQuickItem *> items = itemTree(page);
            return std::count_if(items.cbegin(), items.cend(), [](QQuickItem *item) {
                return item->isVisible() && item->objectName().endsWith(QLatin1String("Card")) &&
                       item->objectName() != QLatin1String("addCard");
            });
        };
        screen.click(QStringLiteral("editButton"));
        screen.click(QStringLiteral("addCardButton"));
        // The sheet has slid in.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("addCard")) &&
                    screen.findVisible(QStringLiteral("addCard"))->mapToScene({28, 0}).x() <=
                        screen.window()->width());
        // An empty result means that a screen reader finds nothing of the page, although its cards
        // are still visible behind the sheet.
        QTRY_VERIFY(nodesUnder(accessibleTree(screen.window()), page).isEmpty());
        // Taken with the sheet already open, so the later difference of one can come only from the
        // added card.
        const auto before = cardsShown();
        const size_t stored = f.storedCards().size();
        QVERIFY(before > 0);
        screen.click(QStringLiteral("addCard"));
        // Storing and showing are checked apart: first the settings grow, then the grid has to
        // follow without the sheet being closed.
        QTRY_VERIFY(f.storedCards().size() > stored);
        QVERIFY(screen.findVisible(QStringLiteral("addCard"))); // the sheet is still open
        QTRY_COMPARE(cardsShown(), before + 1);
        QVERIFY(nodesUnder(accessibleTree(screen.window()), page).isEmpty());
        // Closing the sheet has to give the page back to screen readers, or it would stay
        // unreachable.
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("addCard")));
        QTRY_VERIFY(!nodesUnder(accessibleTree(screen.window()), page).isEmpty());
        QVERIFY(screen.clean());
    }

    // The mode rows show the current mode; a tap asks the controller, also for the current one.
    void outboundModeCard()
    {
        DashboardFixture f;
        f.setCards({W::outboundMode});
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        QQuickItem *card = screen.find(QStringLiteral("outboundModeCard"));
        QVERIFY(card);
        // Two rows at scale 1.0: 2 x 100 - 16.
        QCOMPARE(card->height(), 184.0);
        // Rule is tapped twice and recorded twice. The card passes on each tap and does not filter
        // out the mode already in use.
        screen.click(QStringLiteral("mode_rule"));
        screen.click(QStringLiteral("mode_rule"));
        screen.click(QStringLiteral("mode_direct"));
        QCOMPARE(f.commands.modes, (QList<Mode>{Mode::rule, Mode::rule, Mode::direct}));
        // The commands are only recorded, so the mode is written to the configuration by hand to
        // see the card follow it.
        ClashConfig patch = f.config.patchClashConfig()->value();
        patch.mode = Mode::global;
        f.config.patchClashConfig()->setValue(patch);
        QCOMPARE(card->property("model").value<QObject *>()->property("mode").toInt(),
                 int(Mode::global));
        QVERIFY(screen.clean());
    }

    // The gear opens the choices; picking one (by keyboard too) runs it on the detector.
    void detectionChoices()
    {
        DashboardFixture f;
        f.setCards({W::networkDetection});
        f.detection.setState({.isLoading = false,
                              .ipInfo = IpInfo{QStringLiteral("203.0.113.9"), QStringLiteral("NL")},
                              .errorMessage = {}});
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        QCOMPARE(screen.find(QStringLiteral("ipText"))->property("text").toString(),
                 QStringLiteral("203.0.113.9"));
        Navigator &navigator = *Navigator::instance();
        // Depths are compared with this starting value, because the navigator is shared by the
        // whole process.
        const int depth = navigator.depth();
        screen.click(QStringLiteral("detectionSettings"));
        QTRY_COMPARE(navigator.depth(), depth + 1);
        // Closes the dialog with the answer a picked row would give, so this part tests what the
        // card does with the result.
        navigator.close(navigator.top(), QStringLiteral("privacy"));
        QTRY_COMPARE(navigator.depth(), depth);
        QVERIFY(f.detection.isIpPrivacy());
        // Privacy replaces the displayed address by the mask; the check's result is not fetched
        // again.
        QTRY_COMPARE(screen.find(QStringLiteral("ipText"))->property("text").toString(),
                     DetectionState::maskedIp);
        QVERIFY(screen.clean());

        // The dialog itself: Tab reaches the rows, Enter picks one.
        ScreenHarness dialog;
        QVERIFY(dialog.showFile(
            QStringLiteral("qrc:/qt/qml/Tavrix/Views/Dashboard/DetectionChoicesDialog.qml"),
            {480, 800}));
        // The string form of the signal is needed because done() is declared in QML and has no C++
        // member to point to.
        QSignalSpy done(dialog.root(), SIGNAL(done(QVariant)));
        // The first choice has the focus from the start, so Enter would pick it without a Tab.
        QTRY_VERIFY(dialog.find(QStringLiteral("choice_refresh"))->hasActiveFocus());
        dialog.key(Qt::Key_Tab);
        QTRY_VERIFY(dialog.find(QStringLiteral("choice_domestic"))->hasActiveFocus());
        dialog.key(Qt::Key_Return);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().toString(), QStringLiteral("domestic"));
        QVERIFY(dialog.clean());
    }

    // Each switch card shows and writes its one setting; nothing else of the configuration
    // moves, and the keep-awake card switches the lock over.
    void switchCardWrites_data()
    {
        // "changed" is the dotted path of the one setting in the configuration's JSON. It is empty
        // for the keep-awake card, whose state lives outside the configuration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("changed");
        QTest::newRow("tun") << int(W::tunButton) << "patchClashConfig.tun.enable";
        QTest::newRow("system proxy") << int(W::systemProxyButton) << "networkProps.systemProxy";
        QTest::newRow("vpn") << int(W::vpnButton) << "vpnProps.enable";
        QTest::newRow("dns") << int(W::dnsOverride) << "overrideDns";
        QTest::newRow("sniffer") << int(W::snifferOverride) << "overrideSniffer";
        QTest::newRow("ntp") << int(W::ntpOverride) << "overrideNtp";
        QTest::newRow("ipv6") << int(W::ipv6Switch) << "patchClashConfig.ipv6";
        QTest::newRow("wakelock") << int(W::wakelockSwitch) << "";
    }
    void switchCardWrites()
    {
        QFETCH(int, kind);
        QFETCH(QString, changed);
        DashboardFixture f;
        SwitchCardModel model;
        model.setContext(f.context.get());
        model.setKind(kind);
        // Taken from the model and not assumed, so the test flips whichever value the setting has
        // by default.
        const bool before = model.checked();
        const Json stored = toJson(f.state.config());
        // The keep-awake lock is the platform's: it switches over once the toggle is asked for.
        const auto wakelockFollows = [&](int toggles, bool locked) {
            // Does nothing for the other cards. For this one it first checks that the toggle was
            // asked for, then plays the platform by setting the lock, without which checked()
            // would not move.
            if (kind != int(W::wakelockSwitch))
                return;
            QCOMPARE(f.commands.wakelockToggles, toggles);
            f.state.setWakelockState(locked);
        };
        model.setChecked(!before);
        wakelockFollows(1, !before);
        QTRY_COMPARE(model.checked(), !before);
        QStringList paths;
        // Named through std::function so that the lambda can call itself. It goes down while both
        // sides are objects and notes the path of each differing leaf: for TUN it passes
        // patchClashConfig, then tun, and reports "patchClashConfig.tun.enable".
        const std::function<void(const Json &, const Json &, QString)> diff =
            [&](const Json &a, const Json &b, QString path) {
                if (a.is_object() && b.is_object()) {
                    for (const auto &[key, value] : b.items())
                        diff(a.contains(key) ? a[key] : Json(), value,
                             path.isEmpty() ? QString::fromStdString(key)
                                            : path + '.' + QString::fromStdString(key));
                } else if (a != b) {
                    paths << path;
                }
            };
        diff(stored, toJson(f.state.config()), {});
        // Comparing the whole list catches a missing write as well as an additional one.
        QCOMPARE(paths, changed.isEmpty() ? QStringList() : QStringList{changed});
        // The card follows a change made elsewhere.
        model.setChecked(before);
        // The second toggle takes the lock back to where it began.
        wakelockFollows(2, before);
        QTRY_COMPARE(model.checked(), before);
    }

    // Flipping a card's switch writes the setting and opens nothing; a click beside it opens
    // the sheet, whose first row shows and moves the same value.
    void switchCardSheet()
    {
        DashboardFixture f;
        ScreenHarness screen;
        QVERIFY(screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                                "import Tavrix.Views.Dashboard\n"
                                "Item {\n    TunButtonCard { width: 300 }\n"
                                "    OverlayHost { anchors.fill: parent }\n}\n",
                                {1280, 800}));
        const int depth = Navigator::instance()->depth();
        screen.click(QStringLiteral("cardSwitch"));
        QTRY_VERIFY(f.state.config().patchClashConfig.tun.enable);
        // A sheet opened by mistake would come a little later, so the depth is read after a pause.
        QTest::qWait(50);
        QCOMPARE(Navigator::instance()->depth(), depth);
        QVERIFY(!f.state.config().networkProps.systemProxy);

        QQuickItem *card =
            screen.find(QStringLiteral("switchCard_") + QString::number(int(W::tunButton)));
        QVERIFY(card);
        // Aims at the lower left of the card, away from the switch, so the click reaches the card
        // itself.
        QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                          card->mapToScene(QPointF(40, card->height() - 20)).toPoint());
        QTRY_VERIFY(screen.findVisible(QStringLiteral("networkRowsSheet")));
        // Opening the sheet must not flip the switch a second time.
        QVERIFY(f.state.config().patchClashConfig.tun.enable);
        QQuickItem *sheet = screen.findVisible(QStringLiteral("networkRowsSheet"));
        QVERIFY(sheet->width() <= 360);
        // Searched inside the sheet, so a match elsewhere in the window is not taken for it.
        QQuickItem *row = ScreenHarness::findIn(sheet, QStringLiteral("row_tun"));
        QVERIFY(row);
        // The side sheet has slid in.
        QTRY_VERIFY(row->mapToScene(QPointF(row->width(), 0)).x() <= screen.window()->width());
        QVERIFY(
            ScreenHarness::findIn(row, QStringLiteral("rowSwitch"))->property("checked").toBool());
        // Moves the value from the sheet. The card behind it has to follow, since both read the
        // same cell.
        screen.click(QStringLiteral("row_tun"));
        QTRY_VERIFY(!f.state.config().patchClashConfig.tun.enable);
        QTRY_VERIFY(!screen.find(QStringLiteral("cardSwitch"))->property("checked").toBool());
        QVERIFY(screen.clean());
    }

    // The system-proxy card as the system sees it: the proxy manager follows the setting and
    // the stand-in networksetup keeps what it was told; TUN keeps its place.
    void systemProxyCardReachesTheTools()
    {
        // Supplies a private environment with its own networksetup, so the machine's real proxy
        // settings are not touched.
        StandinHome home;
        ProcessCommandRunner runner(home.environment());
        SystemProxy tools(runner, home.tools().networksetup);
        DashboardFixture f;
        f.config.patchClashConfig()->update([](ClashConfig c) {
            c.mixedPort = 7888;
            c.tun.enable = true;
            return c;
        });
        // Watches the proxy state that is derived from the configuration and the run time. It is
        // created after the port is set, so it does not start from the default one.
        ProxyManager manager(*f.view.proxyState(), &tools);
        // Marks proxying as running, as a started core would.
        f.app.runTime()->setValue(1000);
        // The tools are real child processes, so the wait is for the manager to come to rest, with
        // up to 30 seconds for a slow machine.
        const auto settled = [&] {
            return QTest::qWaitFor([&] { return !manager.isBusy(); }, 30000);
        };
        SwitchCardModel model;
        model.setContext(f.context.get());
        model.setKind(int(W::systemProxyButton));
        model.setChecked(true);
        QVERIFY(settled());
        QCOMPARE(home.service("Wi-Fi")["webProxy"],
                 (StandinHome::Json{{"enabled", true}, {"server", "127.0.0.1"}, {"port", 7888}}));
        // TUN was switched on before the system proxy, and the card must not turn it off.
        QVERIFY(f.state.config().patchClashConfig.tun.enable);
        model.setChecked(false);
        QVERIFY(settled());
        // Only the enabled flag is compared after switching off, as the server and port may stay
        // behind in the service.
        QCOMPARE(home.service("Wi-Fi")["webProxy"]["enabled"], StandinHome::Json(false));
    }

    // A long press on the DNS card asks first: Cancel sends nothing; Confirm flushes the
    // fake-IP pool, then the DNS cache, and says "Success".
    void dnsLongPressFlushesTheCore()
    {
        // Put in place for this test only, on top of the shortened timings, because a live process
        // is answering. The earlier timings return when the variable goes out of scope.
        const ScopedTimings patient(withRepliesPastTheTest(Timings::current()));
        LiveCore live;
        QVERIFY(live.waitConnected());
        // The dashboard's flushes go to the live core.
        struct LiveFlushes final : CannedCore {
            // Overrides just the two flushes and leaves the dashboard's other questions to the
            // canned answers.
            explicit LiveFlushes(ClashCore &core)
                : live(core)
            {
            }
            QCoro::Task<> flushFakeIp() override { return live.flushFakeIP(); }
            QCoro::Task<> flushDnsCache() override { return live.flushDnsCache(); }
            ClashCore &live;
        };
        // Order matters from here: the core uses the live service, the adapter uses the core and
        // the fixture uses the adapter, so they are destroyed the other way round.
        ClashCore core(live.service.get(), live.dir.path());
        LiveFlushes liveCore(core);
        DashboardFixture f(&liveCore);
        // Application-wide, and set before the page loads. It shortens the hold to 100 ms; -1 at
        // the end hands the value back to the platform.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(100);
        ScreenHarness screen;
        QVERIFY(screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                                "import Tavrix.Views.Dashboard\n"
                                "Item {\n    DnsOverrideCard { width: 300 }\n"
                                "    OverlayHost { anchors.fill: parent }\n}\n",
                                {1280, 800}));
        QQuickItem *card =
            screen.find(QStringLiteral("switchCard_") + QString::number(int(W::dnsOverride)));
        QVERIFY(card);
        // A point beside the switch, computed once, as the card does not move between the presses.
        const QPoint at = card->mapToScene(QPointF(40, card->height() - 20)).toPoint();
        const auto longPress = [&] {
            // The button stays down until the question appears, so the length of the hold is not
            // guessed. The release that follows must not count as a click on the card.
            QTest::mousePress(screen.window(), Qt::LeftButton, {}, at);
            QTRY_VERIFY(screen.findVisible(QStringLiteral("messageText")));
            QTest::mouseRelease(screen.window(), Qt::LeftButton, {}, at);
        };
        longPress();
        screen.click(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("messageText")));
        QTest::qWait(50);
        // Read from the core's own journal after a pause, so a flush that had slipped out would
        // have been recorded by now.
        QCOMPARE(live.journal().count("flushFakeIP"), 0);

        longPress();
        screen.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(f.state.messages()->currentText(), QStringLiteral("Success"));
        QStringList flushes;
        // The journal also holds the calls of connecting and starting up, so entries are filtered
        // by the "flush" prefix. Their order is kept and compared.
        for (const Json &entry : live.journal().entries()) {
            const QString method = QString::fromStdString(entry.value("method", ""));
            if (method.startsWith(QLatin1String("flush")))
                flushes << method;
        }
        QCOMPARE(flushes,
                 (QStringList{QStringLiteral("flushFakeIP"), QStringLiteral("flushDnsCache")}));
        // The long press must not double as a tap that flips the override.
        QVERIFY(!f.state.config().overrideDns);
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(-1);
        QVERIFY(screen.clean());
    }

    // The title dialog: checked as it changes, Confirm disabled while too long.
    void titleDialog()
    {
        DashboardFixture f;
        ScreenHarness screen;
        QVERIFY(screen.showFile(
            QStringLiteral("qrc:/qt/qml/Tavrix/Views/Dashboard/DashboardTitleDialog.qml"),
            {480, 800}));
        QSignalSpy done(screen.root(), SIGNAL(done(QVariant)));
        // Confirm is usable with an empty field, since an empty title is the way back to the
        // standard one.
        QVERIFY(screen.find(QStringLiteral("confirmButton"))->isEnabled());
        // Thirteen letters, one over the limit of 12. A single backspace has to make the title
        // acceptable again.
        screen.typeInto(QStringLiteral("textField"), QStringLiteral("abcdefghijklm"));
        QCOMPARE(screen.root()->property("errorText").toString(),
                 QStringLiteral("Too long (Max 6 Chinese or 12 English)"));
        QVERIFY(!screen.find(QStringLiteral("confirmButton"))->isEnabled());
        screen.key(Qt::Key_Backspace);
        QVERIFY(screen.find(QStringLiteral("confirmButton"))->isEnabled());
        screen.click(QStringLiteral("confirmButton"));
        QCOMPARE(done.size(), 1);
        // The dialog returns the text itself, without the letter that was removed.
        QCOMPARE(done.first().first().toString(), QStringLiteral("abcdefghijkl"));
        QVERIFY(screen.clean());
    }

    // The custom title is kept under "custom_dashboard_title": read when the dashboard's
    // services are built, stored on a change and removed when the title is emptied.
    void customTitleKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.json"));
        {
            // The inner scope closes this store before the file is opened again, so the title must
            // really come from disk.
            auto store = PreferencesStore::open(path);
            QVERIFY(runTaskOk(store->setString(QStringLiteral("custom_dashboard_title"),
                                               QStringLiteral("我的"))));
        }
        DashboardFixture f;
        auto store = PreferencesStore::open(path);
        // Builds a further context over the fixture's services, with a store added. It is not
        // installed as the process instance and is used directly.
        auto withStore = [&] {
            return std::make_unique<DashboardContext>(DashboardContext::Services{
                .screens = f.world.context,
                .debouncer = f.debouncer,
                .detection = f.detection,
                .refresh = f.refresh,
                .store = store.get(),
            });
        };
        auto context = withStore();
        QCOMPARE(context->customTitle(), std::optional(QStringLiteral("我的")));
        context->updateTitle(QStringLiteral("Tavrix"));
        QTRY_COMPARE(store->getString(QStringLiteral("custom_dashboard_title")),
                     std::optional(QStringLiteral("Tavrix")));
        // No value removes the key altogether, so a later start finds no title instead of an empty
        // one.
        context->updateTitle(std::nullopt);
        QTRY_VERIFY(!store->contains(QStringLiteral("custom_dashboard_title")));
        // A newly built context reads the store again, which shows that the removal lasts beyond
        // the context that made it.
        QVERIFY(!withStore()->customTitle());
    }

    // Confirming a title shows it; an empty one brings "Dashboard" back.
    void customTitle()
    {
        DashboardFixture f;
        DashboardViewModel model;
        model.setContext(f.context.get());
        model.updateTitle(QStringLiteral("我的仪表盘"));
        QCOMPARE(model.title(), QStringLiteral("我的仪表盘"));
        // The model turns an empty text into no title. The context then holds nothing, and the
        // standard name is used.
        model.updateTitle(QString());
        QCOMPARE(model.title(), QStringLiteral("Dashboard"));
        QVERIFY(!f.context->customTitle());
    }

    // ---- plan and node cards

    void planAction_data()
    {
        // The labels stand for buy (购买), renew (续费), reset traffic (重置流量) and upgrade (升级套餐). No
        // plan or no quota means buy; expiry within seven days means renew; after that, reset
        // needs at least 80 % used, a positive reset price and a reset method other than 2. What
        // remains is upgrade.
        QTest::addColumn<bool>("hasPlan");
        QTest::addColumn<std::optional<qint64>>("expiresIn");
        QTest::addColumn<std::optional<qint64>>("quota");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<std::optional<qint64>>("resetPrice");
        QTest::addColumn<std::optional<qint64>>("resetMethod");
        QTest::addColumn<QString>("label");
        using O = std::optional<qint64>;
        const O none;
        const qint64 week = 7 * 24 * 3600;
        QTest::newRow("no plan") << false << none << O(100) << qint64(0) << O(500) << none
                                 << "购买";
        QTest::newRow("expired") << true << O(-1) << O(100) << qint64(0) << O(500) << none
                                 << "续费";
        QTest::newRow("quota 0") << true << none << O(0) << qint64(0) << O(500) << none << "购买";
        QTest::newRow("no quota") << true << O(week * 2) << none << qint64(0) << O(500) << none
                                  << "购买";
        // The limit is inclusive: exactly seven days still means renew. One second more passes on
        // to the usage rules in the next two cases.
        QTest::newRow("exactly 7 days")
            << true << O(week) << O(100) << qint64(0) << O(500) << none << "续费";
        QTest::newRow("7 days and a second, 80 %")
            << true << O(week + 1) << O(100) << qint64(80) << O(500) << O(1) << "重置流量";
        QTest::newRow("7 days and a second, 10 %")
            << true << O(week + 1) << O(100) << qint64(10) << O(500) << O(1) << "升级套餐";
        QTest::newRow("no expiry, 80 %, method 1")
            << true << none << O(100) << qint64(80) << O(500) << O(1) << "重置流量";
        // A missing reset method is treated like method 1, so reset is still offered.
        QTest::newRow("no expiry, 80 %, no method")
            << true << none << O(100) << qint64(80) << O(500) << none << "重置流量";
        QTest::newRow("no expiry, 80 %, method 2")
            << true << none << O(100) << qint64(80) << O(500) << O(2) << "升级套餐";
        QTest::newRow("no expiry, 79 %")
            << true << none << O(100) << qint64(79) << O(500) << O(1) << "升级套餐";
        QTest::newRow("no reset price")
            << true << none << O(100) << qint64(90) << none << O(1) << "升级套餐";
        // A price of zero counts as no price.
        QTest::newRow("reset price 0")
            << true << none << O(100) << qint64(90) << O(0) << O(1) << "升级套餐";
    }
    void planAction()
    {
        QFETCH(bool, hasPlan);
        QFETCH(std::optional<qint64>, expiresIn);
        QFETCH(std::optional<qint64>, quota);
        QFETCH(qint64, used);
        QFETCH(std::optional<qint64>, resetPrice);
        QFETCH(std::optional<qint64>, resetMethod);
        QFETCH(QString, label);
        // A fixed time passed in as the present, so the cases at the seven-day limit do not depend
        // on the clock.
        const qint64 now = 1'700'000'000;
        SubscribeData data;
        // Left unset when the case has none: a plan without an expiry is different from one that
        // has expired.
        if (expiresIn)
            data.expiredAt = now + *expiresIn;
        data.transferEnable = quota;
        data.d = used;
        if (hasPlan) {
            Plan plan;
            plan.resetPrice = resetPrice;
            plan.resetTrafficMethod = resetMethod;
            data.plan = plan;
        }
        QCOMPARE(PlanInfoModel::actionLabel(PlanInfoModel::resolveAction(data, now)), label);
    }

    // Without a login the card asks nothing; a failed refresh keeps the plan shown; renewing
    // opens the purchase page for the plan and, with an order, the order page; buying and
    // upgrading go to the shop.
    void planCard()
    {
        DashboardFixture f;
        {
            // The inner scope ends the first model before the token is set, so it cannot add a
            // fetch to the count below.
            PlanInfoModel model;
            model.setContext(f.context.get());
            QTRY_VERIFY(!model.loading());
            QCOMPARE(model.message(), QStringLiteral("请先在面板中登录"));
            // The missing token has to stop the model before it asks for the subscription.
            QCOMPARE(f.planPanel.fetches, 0);
        }
        f.planPanel.storedToken = QStringLiteral("token");
        Plan plan;
        plan.id = 7;
        plan.name = QStringLiteral("Pro");
        f.planPanel.data.plan = plan;
        // 25 of 100 GiB used gives the progress of 0.25 checked below.
        f.planPanel.data.transferEnable = 100LL * 1024 * 1024 * 1024;
        f.planPanel.data.d = 25LL * 1024 * 1024 * 1024;
        f.planPanel.data.resetDay = 5;
        // One hour ahead lies within seven days, so the action is renew. The real clock is used
        // here because the model reads it too.
        f.planPanel.data.expiredAt = QDateTime::currentSecsSinceEpoch() + 3600;
        AppNavigator navigator;
        QStringList pages;
        // Plays the pages: it notes the name and first property of each request and finishes it at
        // once. The purchase page answers with order T1, which must lead to the order page; the
        // others answer with nothing.
        connect(&navigator, &AppNavigator::pageRequested, &navigator,
                [&](int id, const QString &page, const QVariantMap &properties) {
                    pages << page + QLatin1Char(' ') + properties.values().value(0).toString();
                    navigator.finish(id, page == QLatin1String("PanelPlanPurchasePage")
                                             ? QVariant(QStringLiteral("T1"))
                                             : QVariant());
                });
        PlanInfoModel model;
        // Set before the action runs, so its requests go to this navigator and not to the
        // process-wide one.
        model.setProperty("navigator", QVariant::fromValue(&navigator));
        model.setContext(f.context.get());
        QTRY_VERIFY(model.hasPlan());
        QCOMPARE(model.planName(), QStringLiteral("Pro"));
        QCOMPARE(model.actionLabel(), QStringLiteral("续费"));
        QCOMPARE(model.progress(), 0.25);
        QVERIFY(model.expiryText().startsWith(QStringLiteral("到期: ")));
        // Four characters of prefix and a ten-character date, so the length is checked without
        // depending on the day.
        QCOMPARE(model.expiryText().size(), 4 + 10);
        QCOMPARE(model.resetDayText(), QStringLiteral("流量重置日: 每月5日"));

        f.planPanel.failure = QStringLiteral("offline");
        model.refresh();
        // The first load and this failing refresh make two fetches.
        QTRY_COMPARE(f.planPanel.fetches, 2);
        QVERIFY(!model.loading());
        QCOMPARE(model.planName(), QStringLiteral("Pro"));

        model.runAction();
        QTRY_COMPARE(pages, (QStringList{"PanelPlanPurchasePage 7", "PanelOrderDetailPage T1"}));

        f.planPanel.failure.reset();
        f.planPanel.data.plan.reset();
        model.refresh();
        // Without a plan the name falls back to the general word for a subscription, and the
        // action becomes buy, which switches to the shop page instead of opening one.
        QTRY_COMPARE(model.planName(), QStringLiteral("订阅"));
        model.runAction();
        QCOMPARE(f.app.currentPageLabel()->value(), PageLabel::shop);
    }

    // Global mode looks at the GLOBAL group alone. Rule mode leaves it out and tries in turn the
    // current group, the first selector and any group, each with a real node; after that DIRECT or
    // REJECT will do, from the current group or else the first. If nothing is chosen, the text
    // says that no node is selected.
    void nodeText_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QStringList>("selections"); // per group: "name=stored pick"
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("text");
        QTest::newRow("direct") << Mode::direct << QStringList{} << ""
                                << "Direct";
        QTest::newRow("global without GLOBAL") << Mode::global << QStringList{"Proxy=HK"} << ""
                                               << "未选择节点";
        QTest::newRow("global") << Mode::global << QStringList{"GLOBAL=HK", "Proxy=JP"} << ""
                                << "GLOBAL · HK";
        QTest::newRow("global, nothing chosen") << Mode::global << QStringList{"GLOBAL="} << ""
                                                << "GLOBAL · …";
        QTest::newRow("rule, the current group")
            << Mode::rule << QStringList{"Proxy=HK", "Media=JP"} << "Media"
            << "Media · JP";
        // The URL test comes first in the list, yet the selector wins: a choice made by the user
        // goes before a computed one.
        QTest::newRow("rule, the first selector")
            << Mode::rule << QStringList{"Auto~=US", "Proxy=HK"} << ""
            << "Proxy · HK";
        QTest::newRow("rule, any real node")
            << Mode::rule << QStringList{"Proxy=DIRECT", "Auto~=US"} << ""
            << "Auto · US";
        QTest::newRow("rule, only direct, current")
            << Mode::rule << QStringList{"Proxy=DIRECT", "Media=REJECT"} << "Media"
            << "Media · REJECT";
        // Lower-case "direct" counts as direct too, so the comparison ignores case.
        QTest::newRow("rule, only direct, first")
            << Mode::rule << QStringList{"Proxy=direct", "Media=REJECT"} << ""
            << "Proxy · direct";
        QTest::newRow("rule, nothing chosen") << Mode::rule << QStringList{"Proxy="} << ""
                                              << "未选择节点";
        QTest::newRow("rule, no groups") << Mode::rule << QStringList{"GLOBAL=HK"} << ""
                                         << "未选择节点";
    }
    void nodeText()
    {
        QFETCH(Mode, mode);
        QFETCH(QStringList, selections);
        QFETCH(QString, current);
        QFETCH(QString, text);
        std::vector<Group> groups;
        OrderedMap<QString> picks;
        for (const QString &entry : selections) {
            // "name=pick" a selector with a stored pick; "name~=now" a URL test's own choice.
            const bool computed = entry.contains(QLatin1String("~="));
            // The longer separator is used for computed groups, since splitting "Auto~=US" at "="
            // would leave the "~" in the name.
            const QStringList parts =
                entry.split(computed ? QStringLiteral("~=") : QStringLiteral("="));
            Group g;
            g.name = parts[0];
            g.type = computed ? GroupType::URLTest : GroupType::Selector;
            // The two kinds keep their node in different places: a URL test reports it in the
            // group, while a selector's is looked up among the stored picks. An empty pick is not
            // inserted, which stands for nothing chosen.
            if (computed)
                g.now = parts[1];
            else if (!parts[1].isEmpty())
                picks.insert(parts[0], parts[1]);
            groups.push_back(g);
        }
        QCOMPARE(NodeSelectionModel::nodeText(mode, groups, picks,
                                              current.isEmpty() ? std::nullopt
                                                                : std::optional<QString>(current)),
                 text);
    }

    // Both cards load in the grid; the node card follows the groups and opens the proxies
    // screen by name.
    void planAndNodeCards()
    {
        DashboardFixture f;
        f.setCards({W::planInfo, W::nodeSelection});
        ScreenHarness screen;
        QVERIFY(screen.showFile(kViewUrl, {1280, 800}));
        // No token is set in the fixture, so the plan card settles on its login message.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("planMessage")));
        QQuickItem *node = screen.find(QStringLiteral("nodeText"));
        QVERIFY(node);
        QCOMPARE(node->property("text").toString(), QStringLiteral("未选择节点"));
        Group proxy;
        proxy.name = QStringLiteral("Proxy");
        proxy.now = QStringLiteral("HK");
        proxy.hidden = false;
        // No pick is stored for this group, so HK can come only from the group's own current node.
        f.app.groups()->setValue({proxy});
        QCOMPARE(node->property("text").toString(), QStringLiteral("Proxy · HK"));
        QStringList pages;
        AppNavigator navigator;
        connect(&navigator, &AppNavigator::pageRequested, &navigator,
                [&](int id, const QString &page) {
                    pages << page;
                    navigator.finish(id);
                });
        // Replaces the navigator on the card's own model, so that the request is caught here and
        // no real screen is opened.
        screen.find(QStringLiteral("nodeSelectionCard"))
            ->property("model")
            .value<QObject *>()
            ->setProperty("navigator", QVariant::fromValue(&navigator));
        screen.click(QStringLiteral("nodeSelectionCard"));
        QTRY_COMPARE(pages, QStringList{"ProxiesView"});
        QVERIFY(screen.clean());
    }
};

// Supplies main() with the application object that the Quick tests need. The moc output is
// included after it because the test class is declared in this source file.
QTEST_MAIN(TestDashboardViews)
#include "tst_dashboard_views.moc"
