#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "common/desktop/app_navigator.h"
#include "common/desktop/app_window.h"
#include "common/desktop/render.h"
#include "enum/enums.h"
#include "l10n/app_localizations.h"
#include "pages/auth_gate_state.h"
#include "pages/home_model.h"
#include "pages/page_requests.h"
#include "pages/window_chrome.h"
#include "standalone_dashboard.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "state/state.h"
#include "support/fake_panel_auth.h"
#include "support/press_keys.h"
#include "support/run_task.h"
#include "support/screen_harness.h"
#include "support/shell_world.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_table.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)

namespace {

QStringList labels(const HomeModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), HomeModel::NameRole).toString();
    return names;
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void chromeRules_data();
    void chromeRules();
    void railSteps_data();
    void railSteps();
    void windowLock();
    void windowChrome();
    void chromeButtonsTakeEnterAndSpace_data();
    void chromeButtonsTakeEnterAndSpace();

    // The start-up check: only a refused token is removed; an unreachable panel keeps it.
    void startUpCheck_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QStringList>("calls");
        const QStringList asked{"storedToken", "fetchUser"};
        QTest::newRow("no token") << ""
                                  << "" << false << QStringList{"storedToken"};
        QTest::newRow("accepted") << "t"
                                  << "" << true << asked;
        QTest::newRow("refused 401") << "t"
                                     << "401" << false << asked + QStringList{"clearToken"};
        QTest::newRow("refused 403") << "t"
                                     << "403" << false << asked + QStringList{"clearToken"};
        QTest::newRow("unreachable") << "t"
                                     << "offline" << false << asked;
        QTest::newRow("not a user") << "t"
                                    << "message" << false << asked;
    }

    void startUpCheck()
    {
        QFETCH(QString, token);
        QFETCH(QString, failure);
        QFETCH(bool, authenticated);
        QFETCH(QStringList, calls);
        Shell shell;
        if (!token.isEmpty())
            shell.auth.token = token;
        if (failure == QLatin1String("offline"))
            shell.auth.userFailure = FakePanelAuth::unreachable();
        else if (failure == QLatin1String("message"))
            shell.auth.userFailure = FakePanelAuth::message(QStringLiteral("Invalid user info"));
        else if (!failure.isEmpty())
            shell.auth.userFailure = FakePanelAuth::refused(failure.toInt());
        QVERIFY(shell.gate.checking());
        shell.gate.mount();
        QTRY_VERIFY(!shell.gate.checking());
        QCOMPARE(shell.gate.authenticated(), authenticated);
        QCOMPARE(shell.auth.calls, calls);
        // No notice, no import and nothing stopped by the check itself.
        QVERIFY(shell.untouched());
        // A refusal of the start-up request reaches the gate too; logged out, it changes
        // nothing and shows no notice.
        if (!authenticated) {
            emit shell.auth.sessionEnded();
            QVERIFY(shell.untouched());
        }
    }

    void loginAndForcedLogout()
    {
        Shell shell;
        shell.gate.mount();
        QTRY_VERIFY(!shell.gate.checking());
        RecordingCommands &commands = shell.world.commands;
        shell.gate.loginSucceeded();
        QVERIFY(shell.gate.authenticated());
        QCOMPARE(commands.imports, 1);
        QVERIFY(commands.statusChanges.isEmpty());
        // A logout the user asked for is told as such, in the user's language; an expiry is
        // told as an expiry.
        shell.auth.endSession();
        QVERIFY(!shell.gate.authenticated());
        QCOMPARE(commands.statusChanges, QList<bool>{false});
        QTRY_COMPARE(shell.state.messages()->currentText(),
                     AppLocalizations::instance().loggedOut());
        shell.gate.loginSucceeded();
        emit shell.auth.sessionEnded();
        QVERIFY(!shell.gate.authenticated());
        QTRY_COMPARE(shell.state.messages()->currentText(),
                     QStringLiteral("登录已过期，请重新登录"));
        QCOMPARE(commands.imports, 2);
        QCOMPARE(commands.statusChanges, (QList<bool>{false, false}));

        // Without a context nothing is imported or stopped; the gate still logs in and out.
        shell.gate.setContext(nullptr);
        shell.gate.loginSucceeded();
        shell.auth.endSession();
        QVERIFY(!shell.gate.authenticated());
        QCOMPARE(commands.imports, 2);
        QCOMPARE(commands.statusChanges, (QList<bool>{false, false}));
        shell.gate.setContext(&shell.world.context);

        // A gate that is no longer shown does not listen.
        shell.gate.loginSucceeded();
        shell.gate.unmount();
        shell.auth.endSession();
        QVERIFY(shell.gate.authenticated());
    }

    // The login's import of the panel's subscription: shown while it downloads, with Cancel;
    // a failure is shown with its reason, a cancelled download says so.
    void loginImportIsShownAndCanBeCancelled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("imported") << "imported";
        QTest::newRow("failed") << "failed";
        QTest::newRow("cancelled") << "cancelled";
    }

    void loginImportIsShownAndCanBeCancelled()
    {
        QFETCH(QString, how);
        Shell shell;
        RecordingCommands &commands = shell.world.commands;
        commands.importWorks = how != QLatin1String("failed");
        commands.holdImports = how == QLatin1String("cancelled");
        shell.gate.mount();
        QTRY_VERIFY(!shell.gate.checking());
        shell.gate.loginSucceeded();
        MessageManager &messages = *shell.state.messages();
        const AppLocalizations &texts = AppLocalizations::instance();
        if (how == QLatin1String("cancelled")) {
            QCOMPARE(messages.currentText(), texts.subscriptionImporting());
            QCOMPARE(messages.currentActionLabel(), texts.cancel());
            messages.pressAction(messages.currentId());
            QTRY_COMPARE(messages.currentText(), texts.subscriptionImportCancelled());
        } else if (how == QLatin1String("failed")) {
            QTRY_COMPARE(messages.currentText(),
                         texts.subscriptionImportFailed(QStringLiteral("the panel has no "
                                                                       "subscription")));
        } else {
            QTest::qWait(50);
            QCOMPARE(messages.currentText(), QString());
            QCOMPARE(messages.pendingCount(), std::size_t(0));
        }
        QCOMPARE(commands.imports, 1);
        QVERIFY(shell.gate.authenticated());
    }

    // The keychain answers after the start gave up on it, and the stored login is there: with
    // nothing typed on the login page it is taken up (no import, as at a start); with something
    // typed it is offered, and its action takes it up.
    void aLateStoredLoginIsTakenUp_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("nothing typed") << false;
        QTest::newRow("typed on the page") << true;
    }

    void aLateStoredLoginIsTakenUp()
    {
        QFETCH(bool, typed);
        Shell shell;
        shell.gate.mount();
        QTRY_VERIFY(!shell.gate.checking());
        QVERIFY(!shell.gate.authenticated());
        shell.auth.token = QStringLiteral("t");
        shell.gate.storedLoginAvailable(typed);
        MessageManager &messages = *shell.state.messages();
        if (typed) {
            QTRY_COMPARE(messages.currentText(),
                         AppLocalizations::instance().storedLoginAvailable());
            QVERIFY(!shell.gate.authenticated());
            messages.pressAction(messages.currentId());
        }
        QTRY_VERIFY(shell.gate.authenticated());
        QCOMPARE(shell.world.commands.imports, 0);
        QVERIFY(shell.auth.calls.contains(QStringLiteral("fetchUser")));
    }

    // The page table at both sides of 600, with tickets on and off.
    void pagesOfTheLayout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("tickets");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("mobile");
        const QStringList wide{"dashboard", "shop", "tickets", "ostrelPanel", "tools"};
        const QStringList narrow{"dashboard", "shop", "ostrelPanel", "tools"};
        QTest::newRow("599 tickets") << 599.0 << true << narrow << true;
        QTest::newRow("600 tickets") << 600.0 << true << narrow << true;
        QTest::newRow("601 tickets") << 601.0 << true << wide << false;
        QTest::newRow("599 no tickets") << 599.0 << false << narrow << true;
        QTest::newRow("601 no tickets") << 601.0 << false << narrow << false;
    }

    void pagesOfTheLayout()
    {
        QFETCH(double, width);
        QFETCH(bool, tickets);
        QFETCH(QStringList, pages);
        QFETCH(bool, mobile);
        Shell shell(tickets);
        QAbstractItemModelTester tester(&shell.home);
        shell.home.setViewSize(width, 800);
        QCOMPARE(labels(shell.home), pages);
        QCOMPARE(shell.home.mobile(), mobile);
        QCOMPARE(shell.home.barItems().size(), pages.size());
        // The "More" pages are in neither the rail nor the bar.
        for (const char *more : {"requests", "connections", "resources", "script", "logs"})
            QVERIFY(!labels(shell.home).contains(QLatin1String(more)));
        shell.home.toPage(static_cast<int>(PageLabel::tools));
        QCOMPARE(shell.home.currentIndex(), pages.size() - 1);
        QCOMPARE(shell.home.pageIndex(), pages.size() - 1);
        QCOMPARE(shell.app.currentPageLabel()->value(), PageLabel::tools);
    }

    // Crossing 600 with tickets on: rows of the pages that stay are kept; on the tickets
    // page, a narrow window highlights the first entry and shows its page, and widening
    // brings the tickets page back.
    void wideningKeepsThePages()
    {
        Shell shell(true);
        QAbstractItemModelTester tester(&shell.home);
        shell.home.setViewSize(1000, 800);
        shell.home.toPageAt(2);
        QCOMPARE(shell.app.currentPageLabel()->value(), PageLabel::tickets);
        QSignalSpy removed(&shell.home, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&shell.home, &QAbstractItemModel::modelReset);
        shell.home.setViewSize(500, 800);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(shell.home.currentIndex(), 0);
        QCOMPARE(shell.home.pageIndex(), 0);
        QCOMPARE(shell.app.currentPageLabel()->value(), PageLabel::tickets);
        shell.home.setViewSize(1000, 800);
        QCOMPARE(shell.home.pageIndex(), 2);
        QCOMPARE(shell.home.currentIndex(), 2);
    }

    // A page the application does not have answers at once, with nothing.
    void unknownPagesAnswerAtOnce()
    {
        AppNavigator requests;
        PageRequests pages(requests, *Navigator::instance());
        QCOMPARE(PageTable::url(QStringLiteral("NoSuchPage")), QUrl());
        const QVariant answer = runTask(requests.openPage(QStringLiteral("NoSuchPage")));
        QVERIFY(!answer.isValid());
        QCOMPARE(requests.pendingCount(), 0);
    }

    // A page of the page table asked for by name opens as a full page above the shell; the
    // value it closes with is the answer, and a dismissed page answers with nothing.
    void registeredPagesOpenAndAnswerWithTheirValue()
    {
        Shell shell;
        AppNavigator requests;
        Navigator &navigator = *Navigator::instance();
        PageRequests pages(requests, navigator);
        const QString page = QStringLiteral("ShopHostView");
        QCOMPARE(PageTable::url(page),
                 QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Ostrel/ShopHostView.qml")));
        const int depth = navigator.depth();

        for (const bool dismissed : {false, true}) {
            auto answer = requests.openPage(page);
            QCOMPARE(navigator.depth(), depth + 1);
            Route *route = navigator.top();
            QCOMPARE(route->source(), PageTable::url(page));
            QCOMPARE(requests.pendingCount(), 1);
            if (dismissed)
                navigator.dismiss(route);
            else
                navigator.close(route, 42);
            const QVariant value = runTask(std::move(answer));
            QCOMPARE(value, dismissed ? QVariant() : QVariant(42));
            QCOMPARE(requests.pendingCount(), 0);
        }
    }

    // Only a pre-release build carries the "PRE" corner banner.
    void preReleaseBanner_data()
    {
        QTest::addColumn<bool>("preRelease");
        QTest::newRow("released") << false;
        QTest::newRow("pre-release") << true;
    }
    void preReleaseBanner()
    {
        QFETCH(bool, preRelease);
        Shell shell(true);
        shell.state.isPreRelease = preRelease;
        ScreenHarness screen;
        QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml"), {480, 800}));
        QCOMPARE(screen.findVisible(QStringLiteral("preReleaseBanner")) != nullptr, preRelease);
        QVERIFY(screen.clean());
    }

    // A window left alone has its frames paused, yet draws whatever it is given to show: a
    // notice, the login page after a forced logout, the uptime moving on (drawn while still
    // paused, with no pointer or key to wake it; when, within the gap, is tst_app_window's).
    void pausedWindowDrawsWhatChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("notice") << QStringLiteral("notice");
        QTest::newRow("forced logout") << QStringLiteral("logout");
        QTest::newRow("uptime") << QStringLiteral("uptime");
    }

    void pausedWindowDrawsWhatChanges()
    {
        QFETCH(QString, change);
        ScopedTimings timings([] {
            Timings t = Timings::current();
            t.renderPausedFrame = std::chrono::milliseconds(300);
            return t;
        }());
        Shell shell;
        // A profile applied and the core running for 4 s: the dashboard shows the uptime.
        shell.app.init()->setValue(true);
        Profile profile;
        profile.id = QStringLiteral("demo");
        shell.config.profiles()->setValue({profile});
        shell.app.runTime()->setValue(INT64_C(4000));
        ScreenHarness screen;
        QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml"), {1000, 700}));
        QTRY_VERIFY(!shell.gate.checking());
        shell.gate.loginSucceeded();
        QTRY_VERIFY(screen.findVisible(QStringLiteral("homePage")));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("startText")));
        Render render(screen.window(), std::chrono::milliseconds(50));
        render.pause();
        QTRY_VERIFY(render.isPaused());
        QTest::qWait(350);

        QSignalSpy frames(screen.window(), &QQuickWindow::frameSwapped);
        if (change == QLatin1String("notice")) {
            shell.state.showNotifier(QStringLiteral("Profile updated"));
            QTRY_COMPARE(shell.state.messages()->currentText(), QStringLiteral("Profile updated"));
        } else if (change == QLatin1String("logout")) {
            emit shell.auth.sessionEnded();
            QTRY_VERIFY(screen.findVisible(QStringLiteral("loginPage")));
        } else {
            const QString before =
                screen.find(QStringLiteral("startText"))->property("text").toString();
            shell.app.runTime()->setValue(INT64_C(17000));
            QTRY_VERIFY(screen.find(QStringLiteral("startText"))->property("text").toString() !=
                        before);
        }
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 0, 10000);
        QVERIFY(render.isPaused());
    }

    // The whole window over the fakes: spinner, login page, shell with its bar or rail,
    // and back to the login page with the notice on a refused token.
    void windowFromLoginToShellAndBack()
    {
        Shell shell(true);
        shell.auth.holdSignIn = false;
        ScreenHarness screen;
        // As the application does: only the spinner until the first frame is drawn, even once
        // the stored token has been checked; then the login page, the shell loading behind it.
        shell.gate.holdScreens();
        QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml"), {480, 800}));
        QTRY_VERIFY(!shell.gate.checking());
        QCoreApplication::processEvents();
        QVERIFY(screen.findVisible(QStringLiteral("gateSpinner")));
        QVERIFY(!screen.find(QStringLiteral("loginPage")));
        shell.gate.releaseScreens();
        QTRY_VERIFY(screen.findVisible(QStringLiteral("loginPage")));
        QVERIFY(!screen.findVisible(QStringLiteral("gateSpinner")));
        QVERIFY(!screen.findVisible(QStringLiteral("navigationRail")));

        screen.typeInto(QStringLiteral("input"), QStringLiteral("demo@tavrix.local"));
        QTest::keyClick(screen.window(), Qt::Key_Tab);
        screen.type(QStringLiteral("tavrix-demo"));
        QTest::keyClick(screen.window(), Qt::Key_Return);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("homePage")));
        QCOMPARE(shell.world.commands.imports, 1);
        QVERIFY(screen.findVisible(QStringLiteral("bottomBar")));
        QVERIFY(screen.findVisible(QStringLiteral("page_dashboard")));
        QVERIFY(!screen.findVisible(QStringLiteral("navigationRail")));
        // Whether the page's view exists (built, or kept alive while hidden).
        const auto view = [&screen](const char *page) {
            QQuickItem *loader = ScreenHarness::findIn(screen.find(QLatin1String(page)),
                                                       QStringLiteral("pageLoader"));
            return loader ? loader->property("item").value<QObject *>() : nullptr;
        };
        const auto loaded = [&view](const char *page) { return view(page) != nullptr; };
        // Pages are built when first shown.
        QVERIFY(loaded("page_dashboard"));
        QVERIFY(!loaded("page_tickets"));
        QVERIFY(!loaded("page_shop"));

        // A page change slides the strip in the mobile layout, and jumps on a wide window.
        QQuickItem *track = screen.find(QStringLiteral("track"));
        QVERIFY(track);
        shell.home.toPage(static_cast<int>(PageLabel::shop));
        QVERIFY(track->x() > -480);
        QTRY_COMPARE(track->x(), -480.0);
        shell.home.toPage(static_cast<int>(PageLabel::dashboard));
        QTRY_COMPARE(track->x(), 0.0);
        // The bottom bar's entry that Enter chose keeps the focus.
        QQuickItem *shopEntry = screen.findVisible(QStringLiteral("navEntry1"));
        QVERIFY(shopEntry);
        shopEntry->forceActiveFocus(Qt::TabFocusReason);
        screen.key(Qt::Key_Return);
        QTRY_COMPARE(track->x(), -480.0);
        QVERIFY(screen.window()->activeFocusItem());
        QCOMPARE(screen.window()->activeFocusItem()->objectName(), QStringLiteral("navEntry1"));
        shell.home.toPage(static_cast<int>(PageLabel::dashboard));
        QTRY_COMPARE(track->x(), 0.0);

        // Crossing the narrow width keeps the page that is shown: it is not built again.
        const QPointer<QObject> dashboard = view("page_dashboard");
        screen.resize(601, 800);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("navigationRail")));
        QVERIFY(!screen.findVisible(QStringLiteral("bottomBar")));
        QVERIFY(dashboard);
        QCOMPARE(view("page_dashboard"), dashboard.data());
        screen.click(QStringLiteral("rail_tickets"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_tickets")));
        QCOMPARE(track->x(), -2.0 * track->width() / 5);
        QVERIFY(!screen.findVisible(QStringLiteral("page_dashboard")));
        // Kept pages stay alive while hidden; the dashboard does not.
        screen.click(QStringLiteral("rail_shop"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_shop")));
        QVERIFY(loaded("page_tickets"));
        QVERIFY(!loaded("page_dashboard"));

        // From the keyboard: the entry a key press opened a page with keeps the focus, so the
        // next Tab or arrow goes on from there.
        QQuickItem *ticketsEntry = screen.findVisible(QStringLiteral("rail_tickets"));
        QVERIFY(ticketsEntry);
        ticketsEntry->forceActiveFocus(Qt::TabFocusReason);
        screen.key(Qt::Key_Space);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("page_tickets")));
        QVERIFY(screen.window()->activeFocusItem());
        QCOMPARE(screen.window()->activeFocusItem()->objectName(), QStringLiteral("rail_tickets"));
        screen.key(Qt::Key_Tab);
        QVERIFY(screen.window()->activeFocusItem());
        QCOMPARE(screen.window()->activeFocusItem()->objectName(),
                 QStringLiteral("rail_ostrelPanel"));

        emit shell.auth.sessionEnded();
        QTRY_VERIFY(screen.findVisible(QStringLiteral("loginPage")));
        QVERIFY(!screen.findVisible(QStringLiteral("navigationRail")));
        QCOMPARE(shell.world.commands.statusChanges, QList<bool>{false});
        QTRY_COMPARE(shell.state.messages()->currentText(),
                     QStringLiteral("登录已过期，请重新登录"));
        QVERIFY(screen.clean());
    }
};

void TestShell::chromeRules_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<bool>("authenticated");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("sidebar");
    QTest::newRow("macOS 10.15, narrow") << 10 << true << true << false << false;
    QTest::newRow("macOS 11, narrow") << 11 << true << true << true << false;
    QTest::newRow("macOS 14, wide") << 14 << false << true << false << true;
    QTest::newRow("wide before the login") << 14 << false << false << false << false;
}

void TestShell::chromeRules()
{
    QFETCH(int, version);
    QFETCH(bool, mobile);
    QFETCH(bool, authenticated);
    QFETCH(bool, header);
    QFETCH(bool, sidebar);
    QCOMPARE(WindowChrome::showsHeader(version, mobile), header);
    QCOMPARE(WindowChrome::showsSidebar(mobile, authenticated), sidebar);
}

void TestShell::railSteps_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("target");
    QTest::newRow("up on the first does nothing") << 0 << -1 << -1;
    QTest::newRow("down on the last does nothing") << 4 << 1 << -1;
    QTest::newRow("down") << 0 << 1 << 1;
    QTest::newRow("up") << 3 << -1 << 2;
}

void TestShell::railSteps()
{
    QFETCH(int, current);
    QFETCH(int, delta);
    QFETCH(int, target);
    QCOMPARE(WindowChrome::railStep(current, 5, delta), target);
}

// Locking makes the window keep its size and shows the closed lock; unlocking reverses both.
// Without a window the failure is logged and the stored lock stays.
void TestShell::windowLock()
{
    Shell shell;
    QStringList logs;
    CommonPrint::setSink([&logs](const QString &line) { logs << line; });
    shell.chrome.toggleLock();
    QTRY_VERIFY(!logs.filter(QStringLiteral("Window Lock Failed: ")).isEmpty());
    QVERIFY(!shell.chrome.locked());

    QWindow window;
    window.resize(900, 700);
    AppWindow appWindow(&window, nullptr);
    shell.chrome.setWindow(&appWindow);
    shell.chrome.toggleLock();
    QVERIFY(shell.chrome.locked());
    QVERIFY(shell.config.windowSetting()->value().isLocked);
    QCOMPARE(window.minimumSize(), QSize(900, 700));
    QCOMPARE(window.maximumSize(), QSize(900, 700));
    shell.chrome.toggleLock();
    QVERIFY(!shell.chrome.locked());
    QCOMPARE(window.minimumSize(), AppWindow::minimumSize);
    QVERIFY(window.maximumSize().width() > 10000);
    CommonPrint::setSink({});
}

// The wide window after the login: the sidebar with its rail (focused, arrow keys move between
// pages), the lock button only with a window service, the loading bar while something loads;
// the narrow window on macOS 11 gets the title strip instead.
void TestShell::windowChrome()
{
    Shell shell;
    ScreenHarness screen;
    QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml"), {1280, 800}));
    QTRY_VERIFY(screen.findVisible(QStringLiteral("loginPage")));
    QVERIFY(!screen.findVisible(QStringLiteral("appSidebar")));

    shell.gate.loginSucceeded();
    QTRY_VERIFY(screen.findVisible(QStringLiteral("navigationRail")));
    QVERIFY(screen.findVisible(QStringLiteral("appSidebar")));
    QVERIFY(!screen.findVisible(QStringLiteral("windowLockButton")));
    QVERIFY(!screen.findVisible(QStringLiteral("sidebarLoading")));
    QVERIFY(!screen.findVisible(QStringLiteral("windowHeader")));

    QQuickItem *rail = screen.find(QStringLiteral("navigationRail"));
    QTRY_VERIFY(rail->hasActiveFocus());
    QCOMPARE(shell.home.currentIndex(), 0);
    QTest::keyClick(screen.window(), Qt::Key_Up);
    QCOMPARE(shell.home.currentIndex(), 0);
    QTest::keyClick(screen.window(), Qt::Key_Down);
    QTRY_COMPARE(shell.home.currentIndex(), 1);
    QTest::keyClick(screen.window(), Qt::Key_Return);
    QCOMPARE(shell.home.currentIndex(), 1);

    shell.app.loading()->setValue(true);
    QTRY_VERIFY(screen.findVisible(QStringLiteral("sidebarLoading")));
    AppWindow appWindow(screen.window(), nullptr);
    shell.chrome.setWindow(&appWindow);
    QTRY_VERIFY(screen.findVisible(QStringLiteral("windowLockButton")));

    shell.chrome.setMajorVersion(11);
    QVERIFY(!screen.findVisible(QStringLiteral("windowHeader")));
    screen.resize(480, 800);
    QTRY_VERIFY(screen.findVisible(QStringLiteral("windowHeader")));
    QVERIFY(!screen.findVisible(QStringLiteral("appSidebar")));
    // Narrow, the page's own busy line shows the loading state instead of the sidebar.
    QTRY_VERIFY(screen.findVisible(QStringLiteral("busyLine")));
    shell.app.loading()->setValue(false);
    QTRY_VERIFY(!screen.findVisible(QStringLiteral("busyLine")));
    shell.chrome.setMajorVersion(10);
    QTRY_VERIFY(!screen.findVisible(QStringLiteral("windowHeader")));
    shell.chrome.setWindow(nullptr);
    QVERIFY(screen.clean());
}

// The shell's own buttons take Return, the keypad's Enter and Space alike, as every button of
// the application does: a rail entry and the lock button on the wide window, an entry of the
// bottom bar on the narrow one, each given the keyboard's focus as Tab gives it.
void TestShell::chromeButtonsTakeEnterAndSpace_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const struct {
        const char *kind;
        const char *control;
        int width;
    } controls[] = {{"rail entry", "rail_tools", 1280},
                    {"window lock", "windowLockButton", 1280},
                    {"bottom bar entry", "navEntry1", 480}};
    for (const auto &control : controls) {
        for (const PressKey &key : kPressKeys) {
            QTest::newRow(qPrintable(pressRowName(control.kind, key)))
                << QString::fromLatin1(control.control) << control.width << int(key.key)
                << int(key.modifiers.toInt());
        }
    }
}

void TestShell::chromeButtonsTakeEnterAndSpace()
{
    QFETCH(QString, control);
    QFETCH(int, width);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Shell shell;
    ScreenHarness screen;
    QVERIFY(screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml"), {width, 800}));
    shell.gate.loginSucceeded();
    AppWindow appWindow(screen.window(), nullptr);
    shell.chrome.setWindow(&appWindow);
    const auto noWindow = qScopeGuard([&shell] { shell.chrome.setWindow(nullptr); });
    QQuickItem *target = nullptr;
    QTRY_VERIFY2((target = screen.findVisible(control)), qPrintable(control));
    QCOMPARE(clicksFromKey(screen.window(), target,
                           {"", Qt::Key(key), Qt::KeyboardModifiers(modifiers)}),
             1);
    QVERIFY(screen.clean());
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
