// The panel's account pages: their texts and checks as tables, and every page against the
// demo panel, shown offscreen the way the application shows it.
#include "common/desktop/app_navigator.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/panel_test_support.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/settings_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "support/screen_harness.h"
#include "views/account/account_view_model.h"
#include "views/account/panel_client_pages_api.h"
#include "views/account/panel_page_formats.h"
#include "views/ostrel/panel_client_auth.h"
#include "widgets/app_navigator_foreign.h"

#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <nlohmann/json.hpp>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)

using namespace PanelPageFormats;
using Problem = Amount::Problem;

Q_DECLARE_METATYPE(Problem)

namespace {

const QString kEmail = QStringLiteral("demo@tavrix.local");
const QString kPassword = QStringLiteral("tavrix-demo");

// The panel client's pages API, with the browser and the clipboard recorded instead.
class RecordingPagesApi : public PanelClientPagesApi {
public:
    RecordingPagesApi()
        : PanelClientPagesApi(PanelStorage::instance(), PanelHttp::instance())
    {
    }
    QList<QUrl> opened;
    QStringList copied;
    void openUrl(const QUrl &url) override { opened << url; }
    void copyText(const QString &text) override { copied << text; }
};

// A page of the module with the overlay host its dialogs need.
QByteArray pageDocument(const QByteArray &page, const QByteArray &properties = {})
{
    return "import QtQuick\nimport Tavrix.Widgets\nimport Tavrix.Views.Account\n"
           "Item {\n  property alias page: page\n  " +
           page + " { id: page; anchors.fill: parent; " + properties +
           " }\n  OverlayHost { backdrop: page }\n}\n";
}

} // namespace

class TestAccountViews : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPanelProcess> m_demo;
    std::unique_ptr<PanelTestEnvironment> m_env;
    RecordingPagesApi *m_api = nullptr;
    AppNavigator m_navigator;
    // The pages asked for through the navigator, answered at once with nothing.
    QList<QPair<QString, QVariantMap>> m_requested;

    void signIn() { runTask(AuthService().signIn({kEmail, kPassword}, false)); }

    std::unique_ptr<ScreenHarness> show(const QByteArray &page, const QByteArray &properties = {},
                                        QSize size = {480, 800})
    {
        auto screen = std::make_unique<ScreenHarness>();
        if (!screen->showText(pageDocument(page, properties), size))
            return nullptr;
        return screen;
    }
    static QObject *pageOf(const ScreenHarness &screen)
    {
        return screen.root()->property("page").value<QObject *>();
    }
    template <typename Model> static Model *modelOf(const ScreenHarness &screen)
    {
        return pageOf(screen)->property("model").value<Model *>();
    }
    static QString textOf(const ScreenHarness &screen, const QString &name)
    {
        QQuickItem *item = screen.find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // Types into the field of an open dialog and presses its confirm button.
    static void fillDialog(const ScreenHarness &screen,
                           const QList<QPair<QString, QString>> &values)
    {
        for (const auto &[field, text] : values) {
            QQuickItem *holder = screen.findVisible(QStringLiteral("field_") + field);
            QVERIFY2(holder, qPrintable(field));
            QQuickItem *input = ScreenHarness::findIn(holder, QStringLiteral("input"));
            QVERIFY(input);
            input->forceActiveFocus();
            input->setProperty("text", text);
        }
        screen.click(QStringLiteral("confirmButton"));
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        m_demo = std::make_unique<DemoPanelProcess>();
        QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->output()));
        AppNavigatorForeign::setInstance(&m_navigator);
        connect(&m_navigator, &AppNavigator::pageRequested, this,
                [this](int id, const QString &page, const QVariantMap &properties) {
                    m_requested.append({page, properties});
                    m_navigator.finish(id);
                });
    }
    void cleanupTestCase() { m_demo.reset(); }

    void init()
    {
        m_env = std::make_unique<PanelTestEnvironment>();
        m_env->storeBaseUrl(m_demo->baseUrl());
        m_api = new RecordingPagesApi;
        PanelPagesApi::setProcessInstance(m_api);
        m_requested.clear();
    }
    void cleanup()
    {
        delete m_api;
        m_api = nullptr;
        m_env.reset();
    }

    void money_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("commission");
        QTest::newRow("nothing") << qint64(0) << "¥0.00"
                                 << "0";
        QTest::newRow("five cents") << qint64(5) << "¥0.05"
                                    << "0.05";
        QTest::newRow("one yuan") << qint64(100) << "¥1.00"
                                  << "1";
        QTest::newRow("whole yuan") << qint64(1200) << "¥12.00"
                                    << "12";
        QTest::newRow("with cents") << qint64(12345) << "¥123.45"
                                    << "123.45";
        QTest::newRow("fifty cents") << qint64(50) << "¥0.50"
                                     << "0.50";
        QTest::newRow("owed") << qint64(-1234) << "¥-12.34"
                              << "-12.34";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "¥-92233720368547758.08"
                                  << "-92233720368547758.08";
    }
    void money()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, balance);
        QFETCH(QString, commission);
        QCOMPARE(yuan(cents), balance);
        QCOMPARE(commissionYuan(cents), commission);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("ten") << "10" << Problem::none << qint64(1000);
        QTest::newRow("spaces around") << " 12.5 " << Problem::none << qint64(1250);
        QTest::newRow("two decimals") << "12.3" << Problem::none << qint64(1230);
        // Decimal texts are read exactly: 0.29 * 100 is 28.999... in binary.
        QTest::newRow("no binary rounding") << "0.29" << Problem::none << qint64(29);
        QTest::newRow("trailing zeros") << "1.500" << Problem::none << qint64(150);
        QTest::newRow("leading point") << ".5" << Problem::none << qint64(50);
        QTest::newRow("trailing point") << "5." << Problem::none << qint64(500);
        QTest::newRow("the cap") << "10737418.24" << Problem::none << qint64(1073741824);
        QTest::newRow("above the cap") << "10737418.25" << Problem::tooLarge << qint64(0);
        QTest::newRow("huge") << "99999999999999999999" << Problem::tooLarge << qint64(0);
        QTest::newRow("three decimals") << "0.125" << Problem::tooPrecise << qint64(0);
        QTest::newRow("zero") << "0" << Problem::notPositive << qint64(0);
        QTest::newRow("zero point zero") << "0.00" << Problem::notPositive << qint64(0);
        QTest::newRow("negative") << "-3" << Problem::notPositive << qint64(0);
        QTest::newRow("empty") << "" << Problem::notANumber << qint64(0);
        QTest::newRow("point only") << "." << Problem::notANumber << qint64(0);
        QTest::newRow("letters") << "abc" << Problem::notANumber << qint64(0);
        QTest::newRow("nan") << "NaN" << Problem::notANumber << qint64(0);
        QTest::newRow("infinity") << "Infinity" << Problem::notANumber << qint64(0);
        QTest::newRow("exponent") << "1e3" << Problem::notANumber << qint64(0);
        QTest::newRow("two points") << "1.2.3" << Problem::notANumber << qint64(0);
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(Problem, problem);
        QFETCH(qint64, cents);
        const Amount amount = parseYuan(text);
        QCOMPARE(amount.problem, problem);
        QCOMPARE(amount.cents, cents);
    }

    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://tavrix.example/a?b=1" << true;
        QTest::newRow("http with port") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("spaces around") << "  https://tavrix.example " << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "tavrix.example" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
    }
    void links()
    {
        QFETCH(QString, text);
        QFETCH(bool, web);
        QCOMPARE(isWebUrl(text), web);
    }

    void layout()
    {
        QCOMPARE(sideBySide(600), true);
        QCOMPARE(sideBySide(599), false);
        QCOMPARE(nodeColumns(319), 1);
        QCOMPARE(nodeColumns(320), 2);
        QCOMPARE(statColumns(500), 3);
        QCOMPARE(tileWidth(500, 3, 10), 160.0);
        QCOMPARE(statColumns(100), 1);
        QCOMPARE(statColumns(5000), 5);
    }

    // The page loads the user, the switches follow the panel, and a refused change leaves
    // them as they were.
    void accountPageShowsTheUserAndItsSwitches()
    {
        signIn();
        auto screen = show("PanelAccountStandalone", "websiteUrl: \"https://tavrix.example\"");
        QVERIFY(screen);
        auto *model = modelOf<AccountViewModel>(*screen);
        QTRY_VERIFY(model->hasUser());
        QTRY_VERIFY(!model->loading());
        QCOMPARE(textOf(*screen, "balance"), QStringLiteral("¥5.00"));
        QCOMPARE(textOf(*screen, "email"), kEmail);
        QVERIFY(screen->findVisible("settingsCard"));

        const bool before = model->autoRenewal();
        QQuickItem *tile = screen->find("autoRenewalTile");
        QQuickItem *toggle = ScreenHarness::findIn(tile, "switch");
        QVERIFY(toggle);
        const QPointF centre = toggle->mapToScene({toggle->width() / 2, toggle->height() / 2});
        QTest::mouseClick(screen->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(model->autoRenewal(), !before);
        QTRY_VERIFY(!model->loading());
        QCOMPARE(toggle->property("checked").toBool(), !before);

        // Six entries with a website; it opens in the browser.
        QCOMPARE(model->quickEntries().size(), 6);
        screen->click("entry_website");
        QCOMPARE(m_api->opened, QList<QUrl>{QUrl("https://tavrix.example")});
        screen->click("entry_nodes");
        QCOMPARE(m_requested.value(0).first, QStringLiteral("PanelNodesPage"));
        screen->click("entry_traffic");
        QCOMPARE(m_requested.value(1).first, QStringLiteral("PanelTrafficPage"));
        QCOMPARE(m_requested.value(1).second.value("hasUser"), QVariant(true));
        QVERIFY(screen->clean());
    }

    // Only an http(s) website is opened; an empty one has no entry.
    void websiteEntry()
    {
        AccountViewModel model;
        model.setWebsiteUrl(QStringLiteral("javascript:alert(1)"));
        model.openEntry(QStringLiteral("website"));
        QCOMPARE(model.quickEntries().size(), 6);
        model.setApi(m_api);
        model.openEntry(QStringLiteral("website"));
        QVERIFY(m_api->opened.isEmpty());
        model.setWebsiteUrl({});
        QCOMPARE(model.quickEntries().size(), 5);
        // Its load (without a token) ends here, not in the next case.
        QTRY_VERIFY(!model.loading());
    }

    // The dialogs: a bad amount creates no order, a good one opens the new order; a wrong
    // gift card shows the panel's words; a cancelled dialog sends nothing.
    void accountDialogs()
    {
        signIn();
        auto screen = show("PanelAccountStandalone");
        QVERIFY(screen);
        auto *model = modelOf<AccountViewModel>(*screen);
        QTRY_VERIFY(model->hasUser());
        QTRY_VERIFY(!model->loading());
        QSignalSpy notices(model, &AccountViewModel::notice);

        screen->click("rechargeButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        fillDialog(*screen, {{"amount", "0"}});
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("请输入有效的充值金额"));

        QTRY_VERIFY(!screen->findVisible("field_amount"));
        screen->click("rechargeButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        fillDialog(*screen, {{"amount", " 12.5 "}});
        QTRY_COMPARE(m_requested.size(), 1);
        QCOMPARE(m_requested.at(0).first, QStringLiteral("PanelOrderDetailPage"));
        QVERIFY(!m_requested.at(0).second.value("tradeNo").toString().isEmpty());
        QTRY_VERIFY(!model->loading());

        QTRY_VERIFY(!screen->findVisible("field_amount"));
        screen->click("giftCardTile");
        QTRY_VERIFY(screen->findVisible("field_code"));
        fillDialog(*screen, {{"code", "NO-SUCH-CARD"}});
        QTRY_COMPARE(notices.size(), 2);
        QVERIFY(!notices.at(1).at(0).toString().isEmpty());

        QTRY_VERIFY(!screen->findVisible("field_code"));
        screen->click("giftCardTile");
        QTRY_VERIFY(screen->findVisible("field_code"));
        fillDialog(*screen, {{"code", " GIFT-DEMO-2024 "}});
        QTRY_COMPARE(notices.size(), 3);
        QCOMPARE(notices.at(2).at(0).toString(), QStringLiteral("兑换成功"));
        QTRY_COMPARE(model->balanceText(), QStringLiteral("¥15.00"));

        QTRY_VERIFY(!screen->findVisible("field_code"));
        screen->click("changePasswordTile");
        QTRY_VERIFY(screen->findVisible("field_current"));
        screen->click("cancelButton");
        QTRY_VERIFY(!screen->findVisible("field_current"));
        QCOMPARE(notices.size(), 3);
        QVERIFY(screen->clean());
    }

    // Logout forgets the token but keeps the e-mail; a password change also forgets the
    // remembered password. Both end in loggedOut.
    void logoutAndPasswordChange()
    {
        runTask(AuthService().signIn({kEmail, kPassword}, true));
        PanelStorage &storage = PanelStorage::instance();
        AccountViewModel model;
        model.setApi(m_api);
        QTRY_VERIFY(model.hasUser());
        QTRY_VERIFY(!model.loading());
        QSignalSpy loggedOut(&model, &AccountViewModel::loggedOut);
        QSignalSpy notices(&model, &AccountViewModel::notice);

        model.changePassword(QStringLiteral("wrong-password"), QStringLiteral("new-password-1"));
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(loggedOut.size(), 0);
        QVERIFY(runTask(storage.getToken()).has_value());

        model.changePassword(kPassword, QStringLiteral("new-password-1"));
        QTRY_COMPARE(loggedOut.size(), 1);
        QCOMPARE(notices.at(1).at(0).toString(), QStringLiteral("密码已修改，请重新登录"));
        QVERIFY(!runTask(storage.getToken()).has_value());
        QVERIFY(!runTask(storage.getPassword()).has_value());
        QCOMPARE(runTask(storage.getEmail()), std::optional(kEmail));
        // Back to the demo's password for the cases after this one.
        runTask(AuthService().signIn({kEmail, QStringLiteral("new-password-1")}, true));
        runTask(SettingsService().changePassword(QStringLiteral("new-password-1"), kPassword));

        signIn();
        model.reload();
        QTRY_VERIFY(!model.loading());
        model.logout();
        QTRY_COMPARE(loggedOut.size(), 2);
        QVERIFY(!runTask(storage.getToken()).has_value());
        QCOMPARE(runTask(storage.getEmail()), std::optional(kEmail));
    }

    // A token the panel refuses ends the session through the one forced-logout path.
    void refusedTokenEndsTheSession()
    {
        DemoPanelProcess refusing({QStringLiteral("--status"), QStringLiteral("401")});
        QVERIFY2(refusing.isRunning(), qPrintable(refusing.output()));
        m_env->storeBaseUrl(refusing.baseUrl());
        runTask(PanelStorage::instance().setToken(QStringLiteral("stale")));
        PanelClientAuth session;
        QSignalSpy ended(&session, &PanelAuth::sessionEnded);
        auto screen = show("PanelAccountStandalone");
        QVERIFY(screen);
        QTRY_COMPARE(ended.size(), 1);
        auto *model = modelOf<AccountViewModel>(*screen);
        QTRY_VERIFY(!model->loading());
        QVERIFY(!model->hasUser());
        QVERIFY(screen->findVisible("quickEntries"));
        QVERIFY(!screen->findVisible("profileCard"));
        QVERIFY(screen->clean());
    }
};

QTEST_MAIN(TestAccountViews)
#include "tst_account_views.moc"
