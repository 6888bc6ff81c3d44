// Every way a page or a dialog that holds typed input can end, against every such page and
// dialog, in the window as the application builds it: Escape, the page's back control, a click
// beside a dialog, the mouse's back button, Enter and Escape on the question, the tray's Exit, a
// forced logout, closing a ticket and a narrow/wide switch. After each, the text is still there,
// or it was kept and comes back after the same account logged in again (never a password), or
// the user was asked and chose to drop it.

#include "common/async/timings.h"
#include "common/desktop/app_navigator.h"
#include "common/desktop/system_tray.h"
#include "l10n/app_localizations.h"
#include "manager/recording_operations.h"
#include "manager/tray_manager.h"
#include "pages/page_requests.h"
#include "support/fake_shop_api.h"
#include "support/fake_tickets_api.h"
#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "support/shell_world.h"
#include "support/test_step.h"
#include "views/scripts/scripts_source.h"
#include "views/tickets/tickets_list_model.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/navigation/input_drafts.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_table.h"
#include "widgets/style/motion.h"

#include <QDir>
#include <QJsonDocument>
#include <QPointer>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_TicketsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ShopPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ScriptsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ResourcesPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)

namespace {

const QString kAccount = QStringLiteral("demo@tavrix.local");
const QString kTyped = QStringLiteral("kept words");

enum class Page { NewTicket, Reply, Register, Forgot, Purchase, Editor, Dialog };
enum class Way {
    Escape,
    Back,
    ClickBeside,
    MouseBack,
    EnterOnQuestion,
    EscapeOnQuestion,
    TrayExit,
    ForcedLogout,
    CloseTicket,
    NarrowWide
};

struct PageCase {
    Page page;
    const char *name;
    const char *field;
    // The page's own way back; none for a dialog.
    const char *back;
    // A dialog: its file under the modules' folder and what its opener gives it, as JSON.
    const char *dialog = nullptr;
    const char *properties = "{}";
    // What a forced logout keeps of the typed text: all of it, or nothing (a password).
    bool keeps = true;
};

// The pages, then every dialog that holds typed input, each opened as its opener opens it.
const PageCase kPages[] = {
    {Page::NewTicket, "new ticket", "subjectField", "leadingButton"},
    {Page::Reply, "reply", "replyField", "leadingButton"},
    {Page::Register, "register", "reg_email", "reg_back"},
    {Page::Forgot, "forgot password", "reset_email", "reset_back"},
    {Page::Purchase, "purchase", "couponField", "leadingButton"},
    {Page::Editor, "script editor", "codeEdit", "editorBack"},
    {Page::Dialog, "custom URL dialog", "textField", nullptr, "Widgets/InputDialog.qml",
     "{\"title\": \"Custom URL\", \"value\": \"https://a.test/204\"}"},
    {Page::Dialog, "ports dialog", "portField0", nullptr, "Views/Settings/PortsDialog.qml"},
    {Page::Dialog, "hosts add dialog", "keyField", nullptr, "Widgets/AddDialog.qml",
     "{\"title\": \"Hosts\", \"hasKey\": true, \"keyLabel\": \"Key\", \"valueLabel\": \"Value\"}"},
    {Page::Dialog, "node exclusion dialog", "filterField", nullptr,
     "Views/ProxiesSettings/NodeExclusionDialog.qml", "{\"value\": \"\"}"},
    {Page::Dialog, "tunnel dialog", "addressField", nullptr, "Views/CoreSettings/TunnelDialog.qml",
     "{\"index\": -1, \"network\": \"tcp\"}"},
    {Page::Dialog, "MTU dialog", "mtuField", nullptr, "Views/CoreSettings/MtuDialog.qml",
     "{\"value\": \"1500\"}"},
    {Page::Dialog, "sniffer port dialog", "portsField", nullptr,
     "Views/CoreSettings/SnifferPortDialog.qml", "{\"title\": \"TLS\", \"value\": \"443\"}"},
    {Page::Dialog, "secret dialog", "secretField", nullptr, "Views/Settings/SecretDialog.qml", "{}",
     false},
    {Page::Dialog, "GeoIP URL dialog", "urlField", nullptr, "Views/Resources/GeoUrlDialog.qml",
     "{\"title\": \"GeoIp\", \"url\": \"https://a.test/geoip.dat\", \"defaultUrl\": "
     "\"https://b.test/geoip.dat\"}"},
    {Page::Dialog, "dashboard title dialog", "titleField", nullptr,
     "Views/Dashboard/DashboardTitleDialog.qml", "{\"value\": \"\"}"},
    {Page::Dialog, "change password dialog", "field_current", nullptr,
     "Views/Account/PanelFormDialog.qml",
     "{\"title\": \"修改密码\", \"fields\": [ {\"name\": \"current\", \"label\": \"当前密码\", "
     "\"icon\": \"lock_outline\", \"password\": true}, {\"name\": \"next\", \"label\": \"新密码\", "
     "\"icon\": \"lock_reset\", \"password\": true}]}",
     false},
    {Page::Dialog, "gift card dialog", "field_code", nullptr, "Views/Account/PanelFormDialog.qml",
     "{\"title\": \"礼品卡兑换\", \"fields\": [{\"name\": \"code\", \"label\": \"请输入卡密\", "
     "\"icon\": \"card_giftcard\"}]}"},
    {Page::Dialog, "recharge dialog", "field_amount", nullptr, "Views/Account/PanelFormDialog.qml",
     "{\"title\": \"充值\", \"fields\": [ {\"name\": \"amount\", \"label\": \"请输入充值金额\", "
     "\"icon\": \"payments\", \"suffix\": \"元\", \"numeric\": true}]}"},
    {Page::Dialog, "withdraw dialog", "field_account", nullptr, "Views/Account/WithdrawDialog.qml",
     "{\"title\": \"提现\", \"methods\": [\"支付宝\"]}"},
};

const std::pair<Way, const char *> kWays[] = {
    {Way::Escape, "Escape"},
    {Way::Back, "Back"},
    {Way::ClickBeside, "click beside"},
    {Way::MouseBack, "mouse back"},
    {Way::EnterOnQuestion, "Enter on the question"},
    {Way::EscapeOnQuestion, "Escape on the question"},
    {Way::TrayExit, "tray Exit"},
    {Way::ForcedLogout, "forced logout"},
    {Way::CloseTicket, "closing the ticket"},
    {Way::NarrowWide, "narrow and wide"},
};

bool loggedInPage(Page page)
{
    return page != Page::Register && page != Page::Forgot;
}

bool applies(const PageCase &at, Way way)
{
    switch (way) {
    case Way::Back:
        return at.back != nullptr;
    case Way::ClickBeside:
        return at.page == Page::Dialog;
    case Way::ForcedLogout:
        // The login page's own forms live while nobody is logged in.
        return loggedInPage(at.page);
    case Way::CloseTicket:
        return at.page == Page::Reply;
    default:
        return true;
    }
}

Ticket openTicket()
{
    Ticket ticket;
    ticket.id = 7;
    ticket.subject = QStringLiteral("无法连接");
    ticket.status = 0;
    ticket.messages = {{QStringLiteral("节点全部超时"), 1714526000, true}};
    return ticket;
}

Plan planForSale()
{
    Plan plan;
    plan.id = 1;
    plan.name = QStringLiteral("标准版");
    plan.monthPrice = 1000;
    return plan;
}

// The application's window over fakes: the shell's world, the panel's tickets and shop, the
// scripts, the pages asked for by name and the tray's Exit.
struct World {
    World()
    {
        TicketsApi::setProcessInstance(&tickets);
        ShopApi::setProcessInstance(&shop);
        ScriptsSource::setProcessInstance(&scripts);
        AppNavigatorForeign::setInstance(&requests);
        shell.state.setNavigator(&requests);
    }
    ~World()
    {
        AppNavigatorForeign::setInstance(nullptr);
        ScriptsSource::setProcessInstance(nullptr);
        ShopApi::setProcessInstance(nullptr);
        TicketsApi::setProcessInstance(nullptr);
    }
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    Shell shell;
    FakeTicketsApi tickets;
    FakeShopApi shop;
    ScriptsSource scripts{shell.world.context};
    AppNavigator requests;
    PageRequests pages{requests, *Navigator::instance()};
    RecordingOperations operations;
    SystemTray tray;
    TrayManager trayManager{*shell.view.trayState(), operations, &tray, nullptr, &shell.state};
    ScreenHarness screen;
};

} // namespace

class TestWaysOut : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;

    World &world() { return *m_world; }
    ScreenHarness &screen() { return m_world->screen; }
    Navigator &navigator() { return *Navigator::instance(); }

    // The item the user types into.
    QQuickItem *input(const char *field) const
    {
        return textInputIn(m_world->screen.findVisible(QLatin1String(field)));
    }
    QString textOf(const char *field) const
    {
        QQuickItem *item = input(field);
        return item ? item->property("text").toString() : QStringLiteral("<gone>");
    }

    // The view named `name` has come in, so that a press lands where it is drawn.
    bool shown(const QString &name) const
    {
        for (QQuickItem *at = m_world->screen.findVisible(name); at; at = at->parentItem()) {
            if (at->property("route").isValid() && at->property("progress").isValid())
                return at->property("progress").toReal() >= 1;
        }
        return false;
    }

    // The views of routes still on screen, leaving ones included.
    int framesLeft() const
    {
        int frames = 0;
        for (QQuickItem *item : itemTree(m_world->screen.window()->contentItem()))
            frames += item->property("route").isValid() && item->property("progress").isValid();
        return frames;
    }

    void logIn()
    {
        if (!world().shell.gate.authenticated())
            world().shell.gate.loginSucceeded(kAccount);
        QTRY_VERIFY(screen().findVisible(QStringLiteral("homePage")));
    }
    void logOut()
    {
        if (world().shell.gate.authenticated())
            emit world().shell.auth.sessionEnded();
        QTRY_VERIFY(screen().findVisible(QStringLiteral("loginPage")));
    }

    // Opens the page the way the application does; answers the route it stands in, once its
    // field has come in.
    QPointer<Route> open(const PageCase &at)
    {
        Navigator &nav = navigator();
        const auto byName = [&nav](const char *page, const QVariantMap &properties = {}) {
            return nav.showExtend(nullptr, PageTable::url(QLatin1String(page)), properties,
                                  Navigator::ExtendProps{.forceFull = true});
        };
        QPointer<Route> route;
        switch (at.page) {
        case Page::NewTicket:
            // From the tickets page, whose list the narrow layout takes away.
            world().shell.home.toPage(static_cast<int>(PageLabel::tickets));
            if (!QTest::qWaitFor(
                    [this] { return screen().findVisible(QStringLiteral("addTicket")); }))
                return nullptr;
            // From the keyboard: a click on the same spot as the last row's would be a
            // double click.
            ScreenHarness::findIn(screen().findVisible(QStringLiteral("addTicket")),
                                  QStringLiteral("addButton"))
                ->forceActiveFocus(Qt::TabFocusReason);
            screen().key(Qt::Key_Space);
            if (!QTest::qWaitFor([&nav] { return nav.depth() > 0; }))
                return nullptr;
            route = nav.top();
            break;
        case Page::Reply:
            route = byName("PanelTicketDetailPage", {{QStringLiteral("ticketId"), 7}});
            break;
        case Page::Register:
            route = byName("PanelRegisterPage");
            break;
        case Page::Forgot:
            route = byName("PanelForgotPasswordPage");
            break;
        case Page::Purchase:
            route = byName("PanelPlanPurchasePage", {{QStringLiteral("planId"), 1}});
            break;
        case Page::Editor: {
            byName("ScriptsView");
            if (!QTest::qWaitFor([this] { return shown(QStringLiteral("scriptsView")); }))
                return nullptr;
            QMetaObject::invokeMethod(screen().findVisible(QStringLiteral("scriptsView")),
                                      "openEditor", Q_ARG(QVariant, QStringLiteral("a")));
            route = nav.top();
            break;
        }
        case Page::Dialog:
            route = nav.showDialog(
                nullptr, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/") + QLatin1String(at.dialog)),
                QJsonDocument::fromJson(at.properties).toVariant().toMap());
            break;
        }
        if (!route || !QTest::qWaitFor([&] { return input(at.field) && shown(at.field); }))
            return nullptr;
        return route;
    }

    // Types into the page's field at its end, as a user would.
    void typeInto(const char *field, const QString &text)
    {
        QQuickItem *item = input(field);
        QVERIFY2(item, field);
        item->forceActiveFocus();
        item->setProperty("cursorPosition", item->property("length"));
        screen().type(text);
        QTRY_VERIFY(textOf(field).endsWith(text));
    }

    // A button of the dialog named `dialog` (a dialog below has buttons of the same names).
    QQuickItem *buttonOf(const QString &dialog, const QString &button)
    {
        QQuickItem *found = ScreenHarness::findIn(screen().findVisible(dialog), button, true);
        if (!found)
            qWarning() << "no" << button << "in" << dialog;
        return found;
    }
    void clickIn(const QString &dialog, const QString &button)
    {
        QQuickItem *item = buttonOf(dialog, button);
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(screen().window(), Qt::LeftButton, {}, centre.toPoint());
    }

    void exitFromTheTray()
    {
        TrayAction exit;
        exit.kind = TrayAction::Kind::Exit;
        emit world().tray.actionTriggered(exit);
    }

    // The page is still there with exactly what it held.
    void stillThere(const QPointer<Route> &route, const char *field, const QString &typed)
    {
        QTest::qWait(50);
        QVERIFY(route && !route->finished());
        QCOMPARE(textOf(field), typed);
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        for (const char *duration : {"pageSlide", "pageFade", "dialogEnter", "dialogExit",
                                     "sideSheetEnter", "sideSheetExit", "switcher", "enter"})
            Motion::instance()->setProperty(duration, 1);
        m_world = std::make_unique<World>();
        QVERIFY(
            screen().showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml"), {1280, 800}));
        QTRY_VERIFY(!world().shell.gate.checking());
    }

    void cleanupTestCase() { m_world.reset(); }

    void init()
    {
        world().tickets.tickets = {openTicket()};
        world().tickets.ticket = openTicket();
        world().tickets.calls.clear();
        world().shop.reset();
        world().shop.plans = {planForSale()};
        world().scripts.scripts().setValue(ScriptProps{
            {},
            {Script{QStringLiteral("a"), QStringLiteral("Rules"),
                    QStringLiteral("const main = (config) => config;"), std::nullopt}}});
        world().operations.take();
    }

    void cleanup()
    {
        QVERIFY(screen().clean());
        navigator().dismissAll();
        // Whatever a failed row left: no draft outlives its row, the window is wide again.
        InputDrafts::instance()->resume(QString());
        screen().resize(1280, 800);
        QTRY_COMPARE(navigator().depth(), 0);
        QTRY_VERIFY(!navigator().mobile());
        // Every route's view has played its exit and gone.
        QTRY_VERIFY_WITH_TIMEOUT(framesLeft() == 0, 10000);
    }

    void everyWayOut_data()
    {
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("way");
        for (int index = 0; index < int(std::size(kPages)); ++index) {
            for (const auto &[way, wayName] : kWays) {
                if (applies(kPages[index], way))
                    QTest::addRow("%s, %s", kPages[index].name, wayName) << index << int(way);
            }
        }
    }

    void everyWayOut()
    {
        QFETCH(int, pageIndex);
        QFETCH(int, way);
        const PageCase &at = kPages[pageIndex];
        if (loggedInPage(at.page))
            STEP(logIn());
        else
            STEP(logOut());
        QPointer<Route> route = open(at);
        QVERIFY2(!route.isNull(), at.name);
        const QString opened = textOf(at.field);
        STEP(typeInto(at.field, kTyped));
        const QString typed = textOf(at.field);
        const bool dialog = at.page == Page::Dialog;
        // The question a page or a dialog asks before its typed text goes.
        const QString question = at.page == Page::Editor ? QStringLiteral("saveQuestion")
                                                         : QStringLiteral("leaveQuestion");
        // What drops the text once the user was asked.
        const QString drop = at.page == Page::Editor ? QStringLiteral("discardButton")
                                                     : QStringLiteral("confirmButton");

        switch (Way(way)) {
        case Way::Escape:
        case Way::Back:
        case Way::ClickBeside:
        case Way::MouseBack:
            if (Way(way) == Way::Escape) {
                input(at.field)->forceActiveFocus();
                screen().key(Qt::Key_Escape);
            } else if (Way(way) == Way::Back) {
                screen().click(QLatin1String(at.back));
            } else if (Way(way) == Way::ClickBeside) {
                QTest::mouseClick(screen().window(), Qt::LeftButton, {}, QPoint(8, 400));
            } else {
                QTest::mouseClick(screen().window(), Qt::BackButton, {}, QPoint(640, 400));
            }
            // Asked first; the page or the dialog goes only when the user chooses to drop the
            // text, with the button named by what it does.
            QTRY_VERIFY(shown(question));
            QVERIFY(route && !route->finished());
            QCOMPARE(buttonOf(question, drop)->property("text").toString(),
                     at.page == Page::Editor || dialog ? QStringLiteral("Discard")
                                                       : QStringLiteral("Leave"));
            clickIn(question, drop);
            QTRY_VERIFY(route.isNull() || route->finished());
            QTRY_VERIFY(!screen().findVisible(QLatin1String(at.field)));
            break;
        case Way::EnterOnQuestion:
        case Way::EscapeOnQuestion:
            input(at.field)->forceActiveFocus();
            screen().key(Qt::Key_Escape);
            QTRY_VERIFY(shown(question));
            // Enter presses the button that has the focus: the one that keeps the page.
            screen().key(Way(way) == Way::EnterOnQuestion ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY(!screen().findVisible(question));
            STEP(stillThere(route, at.field, typed));
            break;
        case Way::TrayExit: {
            // Asked, with the window shown; Enter stays.
            exitFromTheTray();
            QTRY_VERIFY(shown(QStringLiteral("exitQuestion")));
            QVERIFY(world().operations.calls.contains(QStringLiteral("showWindow")));
            screen().key(Qt::Key_Return);
            QTRY_VERIFY(!screen().findVisible(QStringLiteral("exitQuestion")));
            STEP(stillThere(route, at.field, typed));
            QVERIFY(!world().operations.calls.contains(QStringLiteral("handleExit")));
            // Chosen: the editor saves first, a draft is dropped; then the program quits.
            exitFromTheTray();
            QTRY_VERIFY(shown(QStringLiteral("exitQuestion")));
            QCOMPARE(buttonOf(QStringLiteral("exitQuestion"), QStringLiteral("confirmButton"))
                         ->property("text"),
                     QVariant(at.page == Page::Editor ? QStringLiteral("Save")
                                                      : QStringLiteral("Exit")));
            clickIn(QStringLiteral("exitQuestion"), QStringLiteral("confirmButton"));
            QTRY_VERIFY(world().operations.calls.contains(QStringLiteral("handleExit")));
            if (at.page == Page::Editor)
                QVERIFY(world().scripts.scripts().value().scripts.front().content.endsWith(kTyped));
            break;
        }
        case Way::ForcedLogout: {
            // Only the login page is left, every page that was open over the shell included.
            emit world().shell.auth.sessionEnded();
            QTRY_VERIFY(screen().findVisible(QStringLiteral("loginPage")));
            QTRY_COMPARE(navigator().depth(), 0);
            QTRY_VERIFY(!screen().findVisible(QLatin1String(at.field)));
            // The same account again: the same form gives the text back; a password is never
            // kept.
            STEP(logIn());
            route = open(at);
            QVERIFY(!route.isNull());
            QTRY_COMPARE(textOf(at.field), at.keeps ? typed : opened);
            if (!at.keeps) {
                QTest::qWait(50);
                QCOMPARE(textOf(at.field), opened);
            }
            break;
        }
        case Way::CloseTicket:
            // The question says a reply is unsent; Enter keeps the ticket open with it.
            screen().click(QStringLiteral("closeTicketButton"));
            QTRY_VERIFY(shown(QStringLiteral("closeQuestion")));
            QVERIFY(ScreenHarness::findIn(screen().findVisible(QStringLiteral("closeQuestion")),
                                          QStringLiteral("messageText"))
                        ->property("text")
                        .toString()
                        .contains(QStringLiteral("回复尚未发送")));
            screen().key(Qt::Key_Return);
            QTRY_VERIFY(!screen().findVisible(QStringLiteral("closeQuestion")));
            STEP(stillThere(route, at.field, typed));
            QCOMPARE(world().tickets.calls.filter(QStringLiteral("Ticket 7")), QStringList());
            // Chosen: sent first, then closed.
            screen().click(QStringLiteral("closeTicketButton"));
            QTRY_VERIFY(shown(QStringLiteral("closeQuestion")));
            screen().click(QStringLiteral("confirmButton"));
            QTRY_VERIFY(route.isNull() || route->finished());
            QCOMPARE(world().tickets.calls.filter(QStringLiteral("Ticket 7")),
                     QStringList({QStringLiteral("replyTicket 7 [%1]").arg(kTyped),
                                  QStringLiteral("closeTicket 7")}));
            break;
        case Way::NarrowWide:
            for (const int width : {480, 1280}) {
                screen().resize(width, 800);
                QTRY_COMPARE(navigator().mobile(), width == 480);
            }
            STEP(stillThere(route, at.field, typed));
            if (at.page == Page::NewTicket) {
                // Submitted after the tickets page was built again: its list shows the ticket.
                STEP(typeInto("descriptionField", kTyped));
                screen().click(QStringLiteral("submitButton"));
                QTRY_VERIFY(route.isNull() || route->finished());
                QQuickItem *list = screen().findVisible(QStringLiteral("ticketsList"));
                QVERIFY(list);
                auto *tickets = list->property("model").value<TicketsListModel *>();
                QVERIFY(tickets);
                QTRY_COMPARE(tickets->rowCount(), 2);
                QCOMPARE(tickets->index(1).data(TicketsListModel::SubjectRole).toString(), typed);
            }
            break;
        }
    }

    // With TAVRIX_SHOTS_DIR set (under xvfb-run), the questions as drawn, in English and in
    // Chinese, wide and narrow: leaving a typed ticket, closing a ticket with a reply typed,
    // the tray's Exit over typed input and over an unsaved script.
    void questionsAsDrawn()
    {
        const QString shots = qEnvironmentVariable("TAVRIX_SHOTS_DIR");
        if (shots.isEmpty())
            QSKIP("TAVRIX_SHOTS_DIR not set");
        QDir().mkpath(shots);
        // The window's shortcuts (Escape) need it active, which no window manager does here.
        screen().window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(screen().window()));
        STEP(logIn());
        const auto shoot = [&](const QString &name, const QString &shown) {
            QTRY_VERIFY(this->shown(shown));
            QTest::qWait(300); // the fade of the barrier, for the eye
            QVERIFY(screen().window()->grabWindow().save(QDir(shots).filePath(name + ".png")));
            screen().key(Qt::Key_Escape);
            QTRY_VERIFY(!screen().findVisible(shown));
        };
        const std::pair<AppLocale, const char *> languages[] = {
            {AppLocale{QStringLiteral("en"), {}, std::nullopt}, "en"},
            {AppLocale{QStringLiteral("zh"), {}, QStringLiteral("CN")}, "zh_CN"}};
        for (const auto &[locale, language] : languages) {
            AppLocalizations::load(locale);
            for (const int width : {1280, 480}) {
                screen().resize(width, 800);
                QTRY_COMPARE(navigator().mobile(), width == 480);
                const QString tag = QStringLiteral("%1-%2").arg(QLatin1String(language)).arg(width);
                QPointer<Route> route = open(kPages[1]);
                QVERIFY(route);
                STEP(typeInto(kPages[1].field, kTyped));
                input(kPages[1].field)->forceActiveFocus();
                screen().key(Qt::Key_Escape);
                STEP(shoot(QStringLiteral("leave-") + tag, QStringLiteral("leaveQuestion")));
                screen().click(QStringLiteral("closeTicketButton"));
                STEP(shoot(QStringLiteral("close-ticket-") + tag, QStringLiteral("closeQuestion")));
                exitFromTheTray();
                STEP(shoot(QStringLiteral("exit-typed-") + tag, QStringLiteral("exitQuestion")));
                navigator().dismissAll();
                QTRY_VERIFY(framesLeft() == 0);
                route = open(kPages[5]);
                QVERIFY(route);
                STEP(typeInto(kPages[5].field, kTyped));
                screen().key(Qt::Key_Escape);
                STEP(shoot(QStringLiteral("save-") + tag, QStringLiteral("saveQuestion")));
                exitFromTheTray();
                STEP(shoot(QStringLiteral("exit-unsaved-") + tag, QStringLiteral("exitQuestion")));
                navigator().dismissAll();
                QTRY_VERIFY(framesLeft() == 0);
            }
        }
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    // Exit, then Save, on a script that has no name yet: the name is asked for, the script is
    // saved under it, and then the program quits. The name dialog dismissed instead: no quit,
    // the editor stays with its text.
    void exitSavesANewScriptThenQuits()
    {
        STEP(logIn());
        for (const bool named : {false, true}) {
            world().operations.take();
            navigator().showExtend(nullptr, PageTable::url(QStringLiteral("ScriptsView")), {},
                                   Navigator::ExtendProps{.forceFull = true});
            QTRY_VERIFY(shown(QStringLiteral("scriptsView")));
            QMetaObject::invokeMethod(screen().findVisible(QStringLiteral("scriptsView")),
                                      "openEditor", Q_ARG(QVariant, QString()));
            QTRY_VERIFY(input("codeEdit") && shown(QStringLiteral("codeEdit")));
            STEP(typeInto("codeEdit", kTyped));
            exitFromTheTray();
            QTRY_VERIFY(shown(QStringLiteral("exitQuestion")));
            clickIn(QStringLiteral("exitQuestion"), QStringLiteral("confirmButton"));
            QTRY_VERIFY(shown(QStringLiteral("scriptNameDialog")));
            QVERIFY(!world().operations.calls.contains(QStringLiteral("handleExit")));
            if (!named) {
                screen().key(Qt::Key_Escape);
                QTRY_VERIFY(!screen().findVisible(QStringLiteral("scriptNameDialog")));
                QTest::qWait(50);
                QVERIFY(!world().operations.calls.contains(QStringLiteral("handleExit")));
                QVERIFY(textOf("codeEdit").endsWith(kTyped));
                navigator().dismissAll();
                QTRY_VERIFY(framesLeft() == 0);
                continue;
            }
            STEP(typeInto("textField", QStringLiteral("Named")));
            screen().key(Qt::Key_Return);
            QTRY_VERIFY(world().operations.calls.contains(QStringLiteral("handleExit")));
            const auto &scripts = world().scripts.scripts().value().scripts;
            QVERIFY(std::any_of(scripts.cbegin(), scripts.cend(), [](const Script &script) {
                return script.label == QLatin1String("Named") && script.content.endsWith(kTyped);
            }));
        }
    }

    // Exit from the tray twice: one question, and one quit once it is answered.
    void twoExitsOneQuestion()
    {
        STEP(logIn());
        QPointer<Route> route = open(kPages[6]);
        QVERIFY(route);
        STEP(typeInto(kPages[6].field, kTyped));
        exitFromTheTray();
        QTRY_VERIFY(shown(QStringLiteral("exitQuestion")));
        exitFromTheTray();
        QTest::qWait(50);
        const QList<QQuickItem *> items = itemTree(screen().window()->contentItem());
        QCOMPARE(std::count_if(items.cbegin(), items.cend(),
                               [](QQuickItem *item) {
                                   return item->objectName() == QLatin1String("exitQuestion");
                               }),
                 1);
        clickIn(QStringLiteral("exitQuestion"), QStringLiteral("confirmButton"));
        QTRY_VERIFY(world().operations.calls.contains(QStringLiteral("handleExit")));
        QTest::qWait(50);
        QCOMPARE(world().operations.calls.count(QStringLiteral("handleExit")), 1);
    }

    // A ticket closed while its close was asked about a second time, then the session ended:
    // the question goes with the session and its answer reaches no page that has gone.
    void closeQuestionOutlivesItsPage()
    {
        STEP(logIn());
        QPointer<Route> route = open(kPages[1]);
        QVERIFY(route);
        STEP(typeInto(kPages[1].field, kTyped));
        world().tickets.holdReply = true;
        screen().click(QStringLiteral("closeTicketButton"));
        QTRY_VERIFY(shown(QStringLiteral("closeQuestion")));
        clickIn(QStringLiteral("closeQuestion"), QStringLiteral("confirmButton"));
        QTRY_VERIFY(!screen().findVisible(QStringLiteral("closeQuestion")));
        // Sending: asked again.
        screen().click(QStringLiteral("closeTicketButton"));
        QTRY_VERIFY(shown(QStringLiteral("closeQuestion")));
        world().tickets.holdReply = false;
        emit world().tickets.released();
        QTRY_VERIFY(route.isNull() || route->finished());
        QTRY_VERIFY(!screen().find(QLatin1String(kPages[1].field)));
        emit world().shell.auth.sessionEnded();
        QTRY_COMPARE(navigator().depth(), 0);
        QTRY_VERIFY(framesLeft() == 0);
        QVERIFY(screen().clean());
    }

    // Exit with nothing typed quits without a question; the drafts of a session ended by force
    // go to nobody else: a login as another account drops them.
    void nothingHeldAndAnotherAccount()
    {
        STEP(logIn());
        exitFromTheTray();
        QTRY_VERIFY(world().operations.calls.contains(QStringLiteral("handleExit")));
        QVERIFY(!world().operations.calls.contains(QStringLiteral("showWindow")));
        QVERIFY(!screen().findVisible(QStringLiteral("exitQuestion")));

        InputDrafts drafts(nullptr);
        drafts.keepAll(kAccount);
        drafts.keep(QStringLiteral("ticket.new"), {{QStringLiteral("subject"), kTyped}});
        QVERIFY(drafts.take(QStringLiteral("ticket.new")).isEmpty()); // not yet logged in
        drafts.resume(QStringLiteral("other@tavrix.local"));
        QVERIFY(drafts.take(QStringLiteral("ticket.new")).isEmpty());
        QVERIFY(drafts.isEmpty());
        drafts.keepAll(kAccount);
        drafts.keep(QStringLiteral("ticket.new"), {{QStringLiteral("subject"), kTyped}});
        drafts.resume(QStringLiteral(" Demo@Tavrix.local"));
        QCOMPARE(drafts.take(QStringLiteral("ticket.new")).value(QStringLiteral("subject")),
                 QVariant(kTyped));
        QVERIFY(drafts.take(QStringLiteral("ticket.new")).isEmpty()); // given back once
    }
};

QTEST_MAIN(TestWaysOut)
#include "tst_ways_out.moc"
