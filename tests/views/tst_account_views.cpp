// The panel's account pages: their texts and checks as tables, and every page against the
// demo panel, shown offscreen the way the application shows it.
#include "common/desktop/app_navigator.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "ostrel_panel/panel_test_support.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/settings_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "pages/page_requests.h"
#include "support/leave_question.h"
#include "support/screen_harness.h"
#include "views/account/account_view_model.h"
#include "views/account/invites_view_model.h"
#include "views/account/nodes_view_model.h"
#include "views/account/panel_client_pages_api.h"
#include "views/account/panel_page_formats.h"
#include "views/account/register_view_model.h"
#include "views/account/reset_view_model.h"
#include "views/account/traffic_view_model.h"
#include "views/ostrel/panel_client_auth.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/snack_messenger.h"

#include <QQuickStyle>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <nlohmann/json.hpp>

// A statically linked QML plugin has to be named in the program; without these lines the imports
// in the QML texts below would not find their modules.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)

using namespace PanelPageFormats;
using Problem = Amount::Problem;

// amounts_data() keeps this enum in a table column, and QTest handles column types through the
// meta-type system.
Q_DECLARE_METATYPE(Problem)

namespace {

// The account the demo panel knows. One panel process serves the whole run, so a case that changes
// this password has to put it back before it ends.
const QString kEmail = QStringLiteral("demo@tavrix.local");
const QString kPassword = QStringLiteral("tavrix-demo");

// The panel client's pages API, with the browser and the clipboard recorded instead.
class RecordingPagesApi : public PanelClientPagesApi {
public:
    // Only the browser and the clipboard are replaced. Requests still go through the process's own
    // storage and HTTP client, and so reach whatever panel address the case has stored.
    RecordingPagesApi()
        : PanelClientPagesApi(PanelStorage::instance(), PanelHttp::instance())
    {
    }
    // Both lists grow in call order and are not cleared anywhere; each case starts with empty ones
    // because init() makes a new object.
    QList<QUrl> opened;
    QStringList copied;
    void openUrl(const QUrl &url) override { opened << url; }
    void copyText(const QString &text) override { copied << text; }
};

// A page of the module with the overlay host its dialogs need.
QByteArray pageDocument(const QByteArray &page, const QByteArray &properties = {})
{
    // The alias on the root item is what pageOf() reads. The properties text is pasted unquoted
    // into the page's body, so it must be valid QML: "hasUser: false" gives "PanelTrafficPage {
    // id: page; anchors.fill: parent; hasUser: false }".
    return "import QtQuick\nimport Tavrix.Widgets\nimport Tavrix.Views.Account\n"
           "Item {\n  property alias page: page\n  " +
           page + " { id: page; anchors.fill: parent; " + properties +
           " }\n  OverlayHost { backdrop: page }\n}\n";
}

} // namespace

// Runs the table checks of the formatting functions first, then the pages and view models against
// a live demo panel. The panel process is shared by all cases, while init() and cleanup() give
// each case its own environment and recording API. What a case changes at the panel (balances,
// codes, passwords) is therefore still there for the next one, and Qt Test runs the slots in the
// order they are declared. A typical case signs in, shows a page, waits for its model to finish
// loading, then presses items and compares the model, its notices and the visible texts.
class TestAccountViews : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoPanelProcess> m_demo;
    // Holds the panel address of the current case; made anew by init() and dropped by cleanup(),
    // so an address stored by one case does not carry over.
    std::unique_ptr<PanelTestEnvironment> m_env;
    // Owned here through a plain pointer: init() creates it and cleanup() deletes it. The screens
    // and models that use it are locals of the case, so they are gone by then.
    RecordingPagesApi *m_api = nullptr;
    // Lives as long as the test object, because it is installed once for the process in
    // initTestCase().
    AppNavigator m_navigator;
    // The pages asked for through the navigator, answered at once with nothing unless the
    // application's page requests answer them.
    QList<QPair<QString, QVariantMap>> m_requested;
    // The two cases that start from the login page set this to false, because there a PageRequests
    // object finishes the request once the opened page closes. Answering here as well would end
    // the request at once. init() sets it back to true.
    bool m_answerPages = true;

    // Signs in through the service instead of a page and waits for the result. The false means the
    // password is not remembered; logoutAndPasswordChange() needs it remembered and so makes its
    // own call.
    void signIn() { runTask(AuthService().signIn({kEmail, kPassword}, false)); }

    // Gives null when the QML text cannot be shown, so a caller checks the result with QVERIFY
    // before using it. The QVERIFY macros return without a value and cannot be used in here.
    std::unique_ptr<ScreenHarness> show(const QByteArray &page, const QByteArray &properties = {},
                                        QSize size = {480, 800})
    {
        auto screen = std::make_unique<ScreenHarness>();
        if (!screen->showText(pageDocument(page, properties), size))
            return nullptr;
        return screen;
    }
    // Reads the alias that pageDocument() and the login page texts put on the root item; a text
    // without it gives null.
    static QObject *pageOf(const ScreenHarness &screen)
    {
        return screen.root()->property("page").value<QObject *>();
    }
    // The page exposes its view model as a property named "model". A model of another type than
    // the one asked for comes back as null.
    template <typename Model> static Model *modelOf(const ScreenHarness &screen)
    {
        return pageOf(screen)->property("model").value<Model *>();
    }
    // Puts text into the field (a PanelTextField) with this objectName, as typing would.
    static void setField(const ScreenHarness &screen, const QString &name, const QString &text)
    {
        // A failed QVERIFY in a helper leaves only the helper. The failure is recorded, but the
        // calling case goes on with its next line.
        QQuickItem *holder = screen.findVisible(name);
        QVERIFY2(holder, qPrintable(name));
        QQuickItem *input = ScreenHarness::findIn(holder, QStringLiteral("input"));
        QVERIFY(input);
        input->forceActiveFocus();
        // Replaces the whole content instead of adding to it, so a case can correct a field by
        // setting it a second time, as the registration case does with the confirmation.
        input->setProperty("text", text);
    }
    // Waits until the item has come to rest inside the window (a page slides in).
    static bool settled(const ScreenHarness &screen, const QString &name)
    {
        // This start value lies outside any window, as does the one used for a missing item, so
        // neither can count as a resting place.
        QPointF last(-1, -1);
        // Samples the position every 20 ms, for about 4 seconds at most. At rest means two equal
        // samples in a row, so success takes at least two rounds.
        for (int round = 0; round < 200; ++round) {
            QQuickItem *item = screen.findVisible(name);
            const QPointF at = item ? item->mapToScene({0, 0}) : QPointF(-1, -1);
            const QRectF window(QPointF(0, 0), screen.window()->size());
            // Only the item's top left corner has to be inside the window. An item that stands
            // still while outside it, such as a page that has not begun to slide in, is not
            // accepted.
            if (item && at == last && window.contains(at))
                return true;
            // A missing item resets the position, so one that vanishes and returns has to be seen
            // twice again.
            last = at;
            QTest::qWait(20);
        }
        return false;
    }
    // Clicks the item once it has come to rest (it may just have appeared or moved).
    static void press(const ScreenHarness &screen, const QString &name)
    {
        // A click on a moving item could land where it no longer is.
        QVERIFY2(settled(screen, name), qPrintable(name));
        screen.click(name);
    }
    static QString textOf(const ScreenHarness &screen, const QString &name)
    {
        QQuickItem *item = screen.find(name);
        // A missing item gives a text such as "<missing reg_error>", so the caller's comparison
        // fails with the item's name in its message.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // Types into the field of an open dialog and presses its confirm button.
    static void fillDialog(const ScreenHarness &screen,
                           const QList<QPair<QString, QString>> &values)
    {
        // The keys are given without their prefix: {"amount", "1.5"} fills the item named
        // field_amount. An empty list would just confirm the dialog.
        for (const auto &[field, text] : values) {
            QQuickItem *holder = screen.findVisible(QStringLiteral("field_") + field);
            // If a field is missing, the helper ends here and the confirm button is not pressed.
            QVERIFY2(holder, qPrintable(field));
            QQuickItem *input = ScreenHarness::findIn(holder, QStringLiteral("input"));
            QVERIFY(input);
            input->forceActiveFocus();
            input->setProperty("text", text);
        }
        // The button is looked up by name over the whole screen, so this fits only while a single
        // dialog is open; invitesDialogsKeepTheirOwnHandles() shows the other way.
        press(screen, QStringLiteral("confirmButton"));
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first Qt Quick Controls type is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        m_demo = std::make_unique<DemoPanelProcess>();
        // A failure in initTestCase() makes Qt Test skip all the cases, which is wanted here:
        // without the panel most could only time out. The process's output is shown as the reason.
        QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->output()));
        // The pages shown later ask for other pages through this navigator, which lets the test
        // see the requests.
        AppNavigatorForeign::setInstance(&m_navigator);
        connect(&m_navigator, &AppNavigator::pageRequested, this,
                [this](int id, const QString &page, const QVariantMap &properties) {
                    // Recorded before it is answered, so the request is already in the list when
                    // the page hears of its end.
                    m_requested.append({page, properties});
                    if (m_answerPages)
                        m_navigator.finish(id);
                });
    }
    void cleanupTestCase() { m_demo.reset(); }

    void init()
    {
        // The order matters: the address is stored into the new environment, and the API is built
        // on the process's storage and HTTP client after that.
        m_env = std::make_unique<PanelTestEnvironment>();
        m_env->storeBaseUrl(m_demo->baseUrl());
        m_api = new RecordingPagesApi;
        // Pages put up by show() find the API here without being handed it. View models that a
        // case creates itself are given it with setApi() or through the "api" property.
        PanelPagesApi::setProcessInstance(m_api);
        m_requested.clear();
        m_answerPages = true;
    }
    void cleanup()
    {
        // Runs after a failed case too. The API goes first because it was built on the storage and
        // HTTP client that the environment serves.
        delete m_api;
        m_api = nullptr;
        m_env.reset();
    }

    void money_data()
    {
        // The balance always shows two decimals and the yuan sign. The commission has no sign for
        // the currency and drops the decimals when they are both zero: 1200 gives "¥12.00" and
        // "12", while 50 keeps both digits as "0.50".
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
        // The minus stands between the currency sign and the digits.
        QTest::newRow("owed") << qint64(-1234) << "¥-12.34"
                              << "-12.34";
        // The smallest qint64 has no positive counterpart, so a formatter that negates the value
        // first would overflow here. The figure also has more digits than a double can hold.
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
        // A refused text comes with a reason and zero cents; an accepted one has Problem::none and
        // its amount in cents.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("ten") << "10" << Problem::none << qint64(1000);
        QTest::newRow("spaces around") << " 12.5 " << Problem::none << qint64(1250);
        // A single decimal digit counts tens of cents: 12.3 is 12 * 100 + 30 = 1230.
        QTest::newRow("two decimals") << "12.3" << Problem::none << qint64(1230);
        // Decimal texts are read exactly: 0.29 * 100 is 28.999... in binary.
        QTest::newRow("no binary rounding") << "0.29" << Problem::none << qint64(29);
        // Zeros at the end do not count as precision: 1.500 is 150 cents, while 0.125 below would
        // need half a cent and is refused as too precise.
        QTest::newRow("trailing zeros") << "1.500" << Problem::none << qint64(150);
        QTest::newRow("leading point") << ".5" << Problem::none << qint64(50);
        QTest::newRow("trailing point") << "5." << Problem::none << qint64(500);
        // The limit itself is still accepted; the next row is one cent more and is refused.
        QTest::newRow("the cap") << "10737418.24" << Problem::none << qint64(1073741824);
        QTest::newRow("above the cap") << "10737418.25" << Problem::tooLarge << qint64(0);
        // Twenty digits do not fit a qint64, even before the step to cents. The answer must be
        // "too large" and not a wrapped number.
        QTest::newRow("huge") << "99999999999999999999" << Problem::tooLarge << qint64(0);
        QTest::newRow("three decimals") << "0.125" << Problem::tooPrecise << qint64(0);
        // Zero and negative amounts are numbers, so they get their own reason; the dialogs on the
        // invites page turn it into a different message.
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
        // The problem is compared first, so a wrong verdict is reported as such and not as a
        // difference in cents.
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
        // The scheme must be http or https. This row matters for websiteEntry(), where the same
        // address must not reach the browser.
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "tavrix.example" << false;
        // The scheme alone is not enough: three slashes leave the host empty and "/path" as the
        // path.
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
        // The widths sit on both sides of each limit: 600 is the first to place things side by
        // side, 320 the first with two node columns.
        QCOMPARE(sideBySide(600), true);
        QCOMPARE(sideBySide(599), false);
        QCOMPARE(nodeColumns(319), 1);
        QCOMPARE(nodeColumns(320), 2);
        QCOMPARE(statColumns(500), 3);
        // Three tiles have two gaps between them: (500 - 2 * 10) / 3 = 160. invitesPage() measures
        // the same figure on screen.
        QCOMPARE(tileWidth(500, 3, 10), 160.0);
        // The column count stays between 1 and 5 however narrow or wide the page is.
        QCOMPARE(statColumns(100), 1);
        QCOMPARE(statColumns(5000), 5);
    }

    void flags_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flag");
        // The Chinese name of Indonesia begins with that of India, so the longer one has to be
        // looked for first or this node would get the Indian flag.
        QTest::newRow("Indonesia before India") << "印度尼西亚 01"
                                                << "🇮🇩";
        QTest::newRow("India") << "印度 孟买"
                               << "🇮🇳";
        // Hong Kong comes first in the text, yet Japan's flag is expected: the order of the lookup
        // table decides, not the position in the name.
        QTest::newRow("earliest row wins") << "香港-日本 中转"
                                           << "🇯🇵";
        // A name without a match gets the United Nations flag, the same as an empty name.
        QTest::newRow("Latin letters only") << "Tokyo 01"
                                            << "🇺🇳";
        QTest::newRow("empty") << ""
                               << "🇺🇳";
    }
    void flags()
    {
        QFETCH(QString, name);
        QFETCH(QString, flag);
        QCOMPARE(countryFlag(name), flag);
    }

    void tagColours_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("streaming") << "流媒体 解锁" << QColor(0xff4caf50);
        // A tag with two known words takes the colour of the one that stands earlier in the table,
        // wherever it is in the text.
        QTest::newRow("table order, not word order") << "IEPL 直播" << QColor(0xff9c27b0);
        QTest::newRow("games") << "游戏加速" << QColor(0xffff9800);
        // Lower case does not match, so this tag gets the same grey as the one without any known
        // word below.
        QTest::newRow("case-sensitive") << "udp" << QColor(0xff9e9e9e);
        QTest::newRow("none") << "HK" << QColor(0xff9e9e9e);
    }
    void tagColours()
    {
        QFETCH(QString, tag);
        QFETCH(QColor, colour);
        QCOMPARE(tagColor(tag), colour);
    }

    void nodeAndTrafficTexts()
    {
        // A whole rate still shows one decimal.
        QCOMPARE(rateText(1), QStringLiteral("1.0"));
        QCOMPARE(rateText(1.5), QStringLiteral("1.5"));
        QCOMPARE(rateText(0.1), QStringLiteral("0.1"));
        // Zero is treated as "not checked yet", just like a missing time.
        QCOMPARE(checkTime(0), QStringLiteral("-"));
        QCOMPARE(checkTime(std::nullopt), QStringLiteral("-"));
        // Only the length is compared, so the result does not depend on the time zone of the
        // machine.
        QCOMPARE(checkTime(1714555800).size(), 16);
        // The total is the sum of both directions times the rate: (1048576 + 0) * 2 bytes is
        // 2.0MB, while the upload itself is shown unmultiplied as 1.0MB. The rate arrives as the
        // text "2" and is shown with two decimals.
        const TrafficLog log{
            .u = 1048576, .d = 0, .recordAt = 0, .serverRate = QStringLiteral("2")};
        QCOMPARE(trafficSubtitle(log), QStringLiteral("↑ 1.0MB  ↓ 0B  合计 2.0MB (2.00 ×)"));
    }

    void inviteLinks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        // An existing code parameter gets the new value where it stands; the other parameters and
        // their order are kept.
        QTest::newRow("code replaced in place") << "NEW"
                                                << "https://a.example/r?aff=1&code=old"
                                                << ""
                                                << "https://a.example/r?aff=1&code=NEW";
        QTest::newRow("code first stays first") << "NEW"
                                                << "https://a.example/r?code=old&aff=1"
                                                << ""
                                                << "https://a.example/r?code=NEW&aff=1";
        // The query has to come before the "#", or it would be part of the fragment. The blanks
        // around the address are dropped.
        QTest::newRow("code added") << "NEW"
                                    << " https://a.example/#/register "
                                    << ""
                                    << "https://a.example/?code=NEW#/register";
        // Without a link, the address is made from the panel's base address: its own path,
        // /api/v1, is replaced by /auth/register.
        QTest::newRow("base address") << "AB12"
                                      << ""
                                      << "https://panel.example/api/v1"
                                      << "https://panel.example/auth/register?code=AB12";
        QTest::newRow("other port kept") << "AB12"
                                         << ""
                                         << "http://127.0.0.1:8080/api/v1"
                                         << "http://127.0.0.1:8080/auth/register?code=AB12";
        // 443 is what https uses anyway, so it is left out; port 8080 in the row above has to
        // stay.
        QTest::newRow("default port dropped") << "AB12"
                                              << ""
                                              << "https://panel.example:443/api/v1"
                                              << "https://panel.example/auth/register?code=AB12";
        // A link of blanks counts as no link. The blank in the code is percent-encoded, so the
        // address stays in one piece.
        QTest::newRow("blank encoded") << "A B"
                                       << "   "
                                       << "https://panel.example"
                                       << "https://panel.example/auth/register?code=A%20B";
        // With neither a link nor a base address, the code alone is all there is to hand on.
        QTest::newRow("bare code") << "AB12"
                                   << ""
                                   << ""
                                   << "AB12";
    }
    void inviteLinks()
    {
        QFETCH(QString, code);
        QFETCH(QString, link);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        // An empty cell stands for a missing value. The cell of three blanks is passed on as text,
        // which is how the row above tests the function's own handling of it.
        const auto optional = [](const QString &text) {
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        QCOMPARE(inviteRegisterUrl(code, optional(link), optional(base)), expected);
    }

    void withdrawalMethods_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QStringList>("methods");
        // A text is split at the commas, its parts are trimmed and the empty ones dropped, so four
        // parts give two methods.
        QTest::newRow("text") << R"({"withdraw_methods": " 支付宝 , USDT ,,"})"
                              << QStringList{"支付宝", "USDT"};
        // Entries of a real list keep their blanks; only the empty entry is dropped.
        QTest::newRow("list as it is")
            << R"({"withdraw_methods": [" 支付宝", "USDT", ""]})" << QStringList{" 支付宝", "USDT"};
        QTest::newRow("blank text") << R"({"withdraw_methods": "  "})" << QStringList{};
        // A value of the wrong type has to give an empty list. Reading it as a string or list
        // without a check would make the JSON library throw.
        QTest::newRow("number") << R"({"withdraw_methods": 3})" << QStringList{};
        QTest::newRow("absent") << R"({})" << QStringList{};
    }
    void withdrawalMethods()
    {
        QFETCH(QString, config);
        QFETCH(QStringList, methods);
        // toStdString() gives UTF-8, the encoding the JSON parser expects for the Chinese names.
        QCOMPARE(withdrawMethods(nlohmann::ordered_json::parse(config.toStdString())), methods);
    }

    // The login page's links open the registration and reset pages through the application's
    // page requests; a registration logs in, a reset closes its page without a word.
    void registrationFromTheLoginPage()
    {
        // Set before the first press, so that the PageRequests object alone answers the request
        // and the login page waits for the real result.
        m_answerPages = false;
        PageRequests requests(m_navigator, *Navigator::instance());
        PanelClientAuth auth;
        // The login page's sign-in goes through this process-wide object, which is a local here
        // and so has to be taken out again at the end.
        PanelAuth::setProcessInstance(&auth);
        ScreenHarness screen;
        QVERIFY(
            screen.showText("import QtQuick\nimport Tavrix.Widgets\nimport Tavrix.Views.Ostrel\n"
                            "Item {\n  property alias page: page\n"
                            "  LoginPage { id: page; anchors.fill: parent }\n"
                            "  OverlayHost { backdrop: page }\n}\n",
                            {480, 800}));
        // The signal is connected by its text because the page is only known as a QObject here,
        // with no C++ class whose member could be named.
        QSignalSpy loggedIn(pageOf(screen), SIGNAL(loggedIn(QString)));

        press(screen, "registerButton");
        QVERIFY(settled(screen, "reg_submit"));
        // The blanks around the address must not reach the login: the signal and the storage are
        // compared with the bare address below.
        setField(screen, "reg_email", " new.user@tavrix.local ");
        setField(screen, "reg_password", "secret-123");
        setField(screen, "reg_confirmation", "secret-124");
        press(screen, "reg_submit");
        // Compared without waiting: differing passwords are noticed in the form itself, before any
        // request is sent. The panel's own refusal further down needs QTRY_COMPARE.
        QCOMPARE(textOf(screen, "reg_error"), QStringLiteral("两次密码不一致"));

        // An invite code of blanks is left out; the panel's refusal shows under the form.
        setField(screen, "reg_confirmation", "secret-123");
        setField(screen, "reg_invite", "NO-SUCH-CODE");
        press(screen, "reg_submit");
        QTRY_COMPARE(textOf(screen, "reg_error"), QStringLiteral("邀请码无效"));
        setField(screen, "reg_invite", "   ");
        press(screen, "reg_submit");
        QTRY_COMPARE(loggedIn.size(), 1);
        QCOMPARE(loggedIn.first().at(0).toString(), QStringLiteral("new.user@tavrix.local"));
        QTRY_VERIFY(!screen.findVisible("reg_invite"));
        // Registration leaves a token and the e-mail in the storage, but not the password.
        QVERIFY(runTask(PanelStorage::instance().getToken()).has_value());
        QCOMPARE(runTask(PanelStorage::instance().getEmail()),
                 std::optional(QStringLiteral("new.user@tavrix.local")));
        QVERIFY(!runTask(PanelStorage::instance().getPassword()).has_value());

        // Going back from the registration page gives the login page nothing.
        press(screen, "registerButton");
        QVERIFY(settled(screen, "reg_back"));
        press(screen, "reg_back");
        QTRY_VERIFY(!screen.findVisible("reg_back"));
        // Still the one login from before; a second signal would mean that going back was taken
        // for a result.
        QCOMPARE(loggedIn.size(), 1);
        QVERIFY(screen.clean());
        PanelAuth::setProcessInstance(nullptr);
    }

    // What was typed into the registration or reset form is not dropped by Escape, the
    // mouse's back button or "回到登录" without a question.
    void leavingWithTypedInputAsks_data()
    {
        // Each row gives the page to open, the single field that is filled and the button that
        // leads back. One filled field is enough to bring up the question.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("back");
        QTest::newRow("register, e-mail") << "PanelRegisterPage"
                                          << "reg_email"
                                          << "reg_back";
        QTest::newRow("register, invite") << "PanelRegisterPage"
                                          << "reg_invite"
                                          << "reg_back";
        QTest::newRow("reset, e-mail") << "PanelForgotPasswordPage"
                                       << "reset_email"
                                       << "reset_back";
        QTest::newRow("reset, new password") << "PanelForgotPasswordPage"
                                             << "reset_password"
                                             << "reset_back";
    }
    void leavingWithTypedInputAsks()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, back);
        LeaveQuestion probe;
        QVERIFY(probe.show());
        probe.check(page, {}, field, {back});
        QVERIFY(probe.screen.clean());
    }

    void passwordResetFromTheLoginPage()
    {
        m_answerPages = false;
        // As in the registration case, this object opens the page the login page asks for; here
        // the window is wide.
        PageRequests requests(m_navigator, *Navigator::instance());
        PanelClientAuth auth;
        PanelAuth::setProcessInstance(&auth);
        ScreenHarness screen;
        QVERIFY(
            screen.showText("import QtQuick\nimport Tavrix.Widgets\nimport Tavrix.Views.Ostrel\n"
                            "Item {\n  property alias page: page\n"
                            "  LoginPage { id: page; anchors.fill: parent }\n"
                            "  OverlayHost { backdrop: page }\n}\n",
                            {1280, 800}));
        press(screen, "forgotButton");
        QVERIFY(settled(screen, "reset_submit"));
        // The blanks test trimming: the pattern below looks for the bare address in what the panel
        // prints.
        setField(screen, "reset_email", " demo@tavrix.local ");
        press(screen, "reset_send");
        static const QRegularExpression codeLine(
            QStringLiteral("e-mail code for demo@tavrix.local: (\\d+)"));
        QString code;
        // QTRY_VERIFY evaluates the whole expression again on each try, so every round reads the
        // panel's output anew. A read without the line gives an empty capture, whose size is not
        // 6, and the wait goes on.
        QTRY_VERIFY(
            (code = codeLine.match(m_demo->readOutput(std::chrono::milliseconds(50))).captured(1))
                .size() == 6);
        QTRY_COMPARE(SnackMessenger::instance()->lastText(), QStringLiteral("验证码已发送"));
        // The code may be pasted with blanks around it; the reset has to succeed all the same.
        setField(screen, "reset_code", QStringLiteral(" %1 ").arg(code));
        // The "new" password is the one the account already has, so the later cases can still sign
        // in.
        setField(screen, "reset_password", kPassword);
        // Passwords are not trimmed, unlike the address and the code: one blank at the end makes
        // the two differ.
        setField(screen, "reset_confirmation", kPassword + QStringLiteral(" "));
        press(screen, "reset_submit");
        QCOMPARE(textOf(screen, "reset_error"), QStringLiteral("两次密码不一致"));
        setField(screen, "reset_confirmation", kPassword);
        press(screen, "reset_submit");
        QTRY_VERIFY(!screen.findVisible("reset_submit"));
        // The password the panel holds is the one given.
        signIn();
        QVERIFY(screen.clean());
        PanelAuth::setProcessInstance(nullptr);
    }

    // The registration form by keyboard alone: it starts in the e-mail field, Tab walks the
    // fields and Enter in the last one registers.
    void registrationByKeyboard()
    {
        auto screen = show("PanelRegisterPage");
        QVERIFY(screen);
        auto *model = modelOf<RegisterViewModel>(*screen);
        // Typed without a click or a focus call, which shows that the page itself puts the focus
        // into the e-mail field.
        screen->type(QStringLiteral("a@b.c"));
        screen->key(Qt::Key_Tab);
        screen->type(QStringLiteral("secret-1"));
        screen->key(Qt::Key_Tab);
        screen->type(QStringLiteral("secret-2"));
        screen->key(Qt::Key_Tab);
        screen->type(QStringLiteral("code"));
        screen->key(Qt::Key_Return);
        QCOMPARE(model->property("email").toString(), QStringLiteral("a@b.c"));
        QCOMPARE(model->property("inviteCode").toString(), QStringLiteral("code"));
        // The message proves that Enter submitted the form. The passwords differ on purpose, so no
        // account is created at the panel.
        QCOMPARE(model->errorText(), QStringLiteral("两次密码不一致"));
        // Past the fields: the register button, which Enter presses too.
        screen->key(Qt::Key_Tab);
        QCOMPARE(screen->window()->activeFocusItem(), screen->find("reg_submit"));
        QVERIFY(screen->clean());
    }

    // A second code request right after the first ends sends another one.
    void codeRequestsRepeat()
    {
        ResetViewModel model;
        // The variant is made with the base class's pointer type, which is the type the property
        // holds.
        model.setProperty("api", QVariant::fromValue<PanelPagesApi *>(m_api));
        model.sendCode();
        // Without an e-mail address no request starts, so the model is not busy even right after
        // the call.
        QVERIFY(!model.busy());
        model.setProperty("email", QStringLiteral("nobody-here@tavrix.local"));
        model.sendCode();
        // The model has to be busy as soon as sendCode() returns; otherwise the wait on the next
        // line would end before the request had begun.
        QVERIFY(model.busy());
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.errorText(), QStringLiteral("该邮箱不存在系统中"));
        model.sendCode();
        QVERIFY(model.busy());
        // Waits for the answer so that no request is still running when the model goes out of
        // scope.
        QTRY_VERIFY(!model.busy());
    }

    // Nodes with their counts and cards; a failed reload leaves only the error and "重试".
    void nodesPage()
    {
        signIn();
        // One pixel below the width at which layout() expects two columns.
        auto screen = show("PanelNodesPage", {}, {319, 800});
        QVERIFY(screen);
        auto *model = modelOf<NodesViewModel>(*screen);
        QTRY_VERIFY(!model->loading());
        QVERIFY(model->errorText().isEmpty());
        const QVariantList nodes = model->nodes();
        QVERIFY(!nodes.isEmpty());
        QCOMPARE(model->totalText(), QStringLiteral("总数 %1").arg(nodes.size()));
        QCOMPARE(nodes.at(0).toMap().value("flag").toString(), QStringLiteral("🇭🇰"));
        QCOMPARE(nodes.at(0).toMap().value("tag").toString(), QStringLiteral("HK"));
        // The cards are created after the model has its nodes, so their appearance is waited for
        // separately.
        QTRY_VERIFY(screen->findVisible("nodeCard"));
        QQuickItem *card = screen->findVisible("nodeCard");
        // 319 wide: one column.
        QCOMPARE(card->width(), 319.0 - 32);

        // Nothing listens on this port, so the reload fails at once instead of running into a
        // timeout.
        m_env->storeBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        // Lets the next request start with a new client and thus with the address just stored.
        PanelHttp::instance().resetClient();
        press(*screen, "refreshButton");
        QTRY_VERIFY(!model->loading());
        QVERIFY(!model->errorText().isEmpty());
        // The nodes of the earlier load are cleared as well, so an error does not stand beside
        // outdated cards.
        QVERIFY(model->nodes().isEmpty());
        QVERIFY(screen->findVisible("retryButton"));
        QVERIFY(!screen->findVisible("nodeCard"));
        QVERIFY(screen->clean());
    }

    // Without a user nothing is asked; with one, the days and their totals.
    void trafficPage()
    {
        // Answers for the panel only to record what is asked; the first half expects nothing at
        // all.
        ScriptedHttpServer silent;
        m_env->storeBaseUrl(silent.baseUrl());
        {
            auto screen = show("PanelTrafficPage", "hasUser: false");
            QVERIFY(screen);
            QVERIFY(screen->findVisible("noUserText"));
            // Gives a request sent by mistake the time to arrive; checked at once, the empty list
            // would prove nothing.
            QTest::qWait(50);
            QVERIFY(silent.requests.isEmpty());
            QVERIFY(screen->clean());
        }
        // The inner block has closed the first screen by now, so only the second page works with
        // the real panel.
        m_env->storeBaseUrl(m_demo->baseUrl());
        signIn();
        auto screen = show("PanelTrafficPage", "hasUser: true");
        QVERIFY(screen);
        auto *model = modelOf<TrafficViewModel>(*screen);
        QTRY_VERIFY(!model->loading());
        QVERIFY(model->errorText().isEmpty());
        QVERIFY(!model->logs().isEmpty());
        // The count is compared with the model's own rows, because the number of days is up to the
        // panel.
        QCOMPARE(model->countText(), QStringLiteral("记录数 %1").arg(model->logs().size()));
        QTRY_VERIFY(screen->findVisible("trafficRow"));
        QVERIFY(textOf(*screen, "trafficSubtitle").contains(QStringLiteral("  合计 ")));
        QVERIFY(screen->clean());
    }

    // Figures, copying a code's link, a new code, transfer and withdrawal against the panel.
    void invitesPage()
    {
        signIn();
        // The card and the page take 32 each from the width, which leaves 500 for the figures.
        auto screen = show("PanelInvitesPage", "hasUser: true", {500 + 32 + 32, 800});
        QVERIFY(screen);
        auto *model = modelOf<InvitesViewModel>(*screen);
        QTRY_VERIFY(!model->loading());
        QVERIFY2(model->errorText().isEmpty(), qPrintable(model->errorText()));
        // This is the demo panel's starting figure. A case that transfers commission has to be
        // declared after this one, or the amount is already smaller here.
        QCOMPARE(model->stats().at(0).toMap().value("value").toString(), QStringLiteral("¥12.80"));
        QTRY_VERIFY(screen->findVisible("statTile"));
        // 500 wide inside the card: three figures a row.
        QCOMPARE(screen->findVisible("statTile")->width(), (500.0 - 20) / 3);
        QSignalSpy notices(model, &InvitesViewModel::notice);

        // Taken before the press, since the panel decides how many codes there are at the start.
        const int codes = model->codes().size();
        press(*screen, "addCodeButton");
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("已生成"));
        QTRY_COMPARE(model->codes().size(), codes + 1);

        const QString code = model->codes().at(0).toMap().value("code").toString();
        QVERIFY(settled(*screen, "codeRow_" + code));
        press(*screen, "codeRow_" + code);
        QTRY_COMPARE(m_api->copied.size(), 1);
        // Only the end is compared: the front part depends on the port the demo panel was given.
        QVERIFY2(m_api->copied.at(0).endsWith("code=" + code), qPrintable(m_api->copied.at(0)));
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("推广链接已复制"));

        press(*screen, "transferButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        // Half a cent too precise, so it is refused with the message for an invalid number; -3
        // further down is a number and gets the message for amounts that are not positive.
        fillDialog(*screen, {{"amount", "0.125"}});
        QTRY_COMPARE(notices.last().at(0).toString(),
                     QStringLiteral("请输入有效金额（仅支持数字）"));
        // The dialog closes even after a refused amount. It has to be gone before the button
        // beneath it can be pressed again.
        QTRY_VERIFY(!screen->findVisible("field_amount"));
        press(*screen, "transferButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        fillDialog(*screen, {{"amount", "-3"}});
        QTRY_COMPARE(notices.last().at(0).toString(), QStringLiteral("划转金额必须大于 0"));
        QTRY_VERIFY(!screen->findVisible("field_amount"));
        press(*screen, "transferButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        fillDialog(*screen, {{"amount", "1.5"}});
        QTRY_COMPARE(notices.last().at(0).toString(), QStringLiteral("已提交划转"));
        // 12.80 - 1.50 = 11.30: the figures are loaded again after the transfer.
        QTRY_COMPARE(model->stats().at(0).toMap().value("value").toString(),
                     QStringLiteral("¥11.30"));

        QTRY_VERIFY(!screen->findVisible("field_amount"));
        press(*screen, "withdrawButton");
        QTRY_VERIFY(screen->findVisible("field_account"));
        // The first method is chosen from the start, so the dialog can be confirmed with just an
        // account.
        QCOMPARE(screen->findVisible("methodBox")->property("currentText").toString(),
                 QStringLiteral("支付宝"));
        // An account of blanks counts as empty.
        fillDialog(*screen, {{"account", "   "}});
        QTRY_COMPARE(notices.last().at(0).toString(), QStringLiteral("请输入提现账号"));
        QTRY_VERIFY(!screen->findVisible("field_account"));
        press(*screen, "withdrawButton");
        QTRY_VERIFY(screen->findVisible("field_account"));
        fillDialog(*screen, {{"account", " me@alipay.example "}});
        // Only the change of the notice is checked, not its text, so either answer of the panel to
        // the request will do.
        QTRY_VERIFY(notices.last().at(0).toString() != QStringLiteral("请输入提现账号"));
        QVERIFY(screen->clean());
    }

    // The withdrawal methods arrive while the transfer dialog is open: the withdrawal dialog
    // opens over it, and confirming each one carries out its own request.
    void invitesDialogsKeepTheirOwnHandles()
    {
        signIn();
        auto screen = show("PanelInvitesPage", "hasUser: true", {564, 800});
        QVERIFY(screen);
        auto *model = modelOf<InvitesViewModel>(*screen);
        QTRY_VERIFY(!model->loading());
        QSignalSpy notices(model, &InvitesViewModel::notice);
        press(*screen, "transferButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        const QStringList methods{QStringLiteral("支付宝"), QStringLiteral("USDT")};
        // Calls the signal by name, in place of an answer from the panel that comes at an awkward
        // moment.
        QVERIFY(
            QMetaObject::invokeMethod(model, "withdrawMethodsReady", Q_ARG(QStringList, methods)));
        QTRY_VERIFY(screen->findVisible("field_account"));
        // The withdrawal dialog stands over the transfer dialog: its own confirm button.
        QQuickItem *withdrawal = screen->findVisible("field_account");
        // Both dialogs have a button named confirmButton. Climbing from the account field to the
        // nearest ancestor that contains one finds the button of its own dialog.
        while (withdrawal && !ScreenHarness::findIn(withdrawal, "confirmButton", true))
            withdrawal = withdrawal->parentItem();
        QVERIFY(withdrawal);
        QQuickItem *input =
            ScreenHarness::findIn(screen->findVisible("field_account"), QStringLiteral("input"));
        input->forceActiveFocus();
        input->setProperty("text", QStringLiteral("me@alipay.example"));
        // press() is no help here, since it looks the name up over the whole screen and could
        // watch the other dialog's button. A fixed wait takes its place.
        QTest::qWait(400); // the dialog's entrance
        QQuickItem *confirm = ScreenHarness::findIn(withdrawal, "confirmButton", true);
        QTest::mouseClick(
            screen->window(), Qt::LeftButton, {},
            confirm->mapToScene({confirm->width() / 2, confirm->height() / 2}).toPoint());
        // Exactly one notice, and it is the withdrawal's: confirming the upper dialog must not
        // also send the transfer.
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("已提交提现申请"));
        QTRY_VERIFY(!screen->findVisible("field_account"));
        // With the upper dialog closed there is one confirm button left, so the common helper fits
        // again.
        fillDialog(*screen, {{"amount", "1"}});
        QTRY_COMPARE(notices.size(), 2);
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("已提交划转"));
        QTRY_VERIFY(!screen->findVisible("field_amount"));
        QVERIFY(screen->clean());
    }

    void invitesWithoutUser()
    {
        ScriptedHttpServer silent;
        m_env->storeBaseUrl(silent.baseUrl());
        auto screen = show("PanelInvitesPage", "hasUser: false");
        QVERIFY(screen);
        QVERIFY(screen->findVisible("noUserText"));
        // The same waiting time as in trafficPage(), so that an unwanted request would be seen.
        QTest::qWait(50);
        QVERIFY(silent.requests.isEmpty());
        QVERIFY(screen->clean());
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
        QTRY_VERIFY(!model->busy());
        // The expected balance is asked from the panel separately, because other cases change it.
        QCOMPARE(textOf(*screen, "balance"), yuan(runTask(AuthService().getUserInfo()).balance));
        QCOMPARE(textOf(*screen, "email"), kEmail);
        QVERIFY(screen->findVisible("settingsCard"));

        // Read, not assumed: the panel keeps the switch as the last run of this case's click left
        // it, so only the change is compared.
        const bool before = model->autoRenewal();
        QQuickItem *tile = screen->find("autoRenewalTile");
        QQuickItem *toggle = ScreenHarness::findIn(tile, "switch");
        QVERIFY(toggle);
        // Clicks the middle of the switch itself, not of the tile around it.
        const QPointF centre = toggle->mapToScene({toggle->width() / 2, toggle->height() / 2});
        QTest::mouseClick(screen->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(model->autoRenewal(), !before);
        QTRY_VERIFY(!model->busy());
        // The drawn switch has to agree with the model once the panel has confirmed.
        QCOMPARE(toggle->property("checked").toBool(), !before);

        // Six entries with a website; it opens in the browser.
        QCOMPARE(model->quickEntries().size(), 6);
        press(*screen, "entry_website");
        QCOMPARE(m_api->opened, QList<QUrl>{QUrl("https://tavrix.example")});
        press(*screen, "entry_nodes");
        // value() gives an empty pair when the request is missing, so the comparison fails
        // normally where at() would stop the program.
        QCOMPARE(m_requested.value(0).first, QStringLiteral("PanelNodesPage"));
        press(*screen, "entry_traffic");
        QCOMPARE(m_requested.value(1).first, QStringLiteral("PanelTrafficPage"));
        QCOMPARE(m_requested.value(1).second.value("hasUser"), QVariant(true));
        QVERIFY(screen->clean());
    }

    // Only an http(s) website is opened; an empty one has no entry.
    void websiteEntry()
    {
        AccountViewModel model;
        model.setWebsiteUrl(QStringLiteral("javascript:alert(1)"));
        // No API has been set at this point; the call has to do nothing.
        model.openEntry(QStringLiteral("website"));
        // The entry is there for any address that is not empty. Whether it may be opened is
        // decided only when it is pressed.
        QCOMPARE(model.quickEntries().size(), 6);
        model.setApi(m_api);
        model.openEntry(QStringLiteral("website"));
        QVERIFY(m_api->opened.isEmpty());
        model.setWebsiteUrl({});
        QCOMPARE(model.quickEntries().size(), 5);
        // Its load (without a token) ends here, not in the next case.
        QTRY_VERIFY(!model.busy());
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
        QTRY_VERIFY(!model->busy());
        QSignalSpy notices(model, &AccountViewModel::notice);
        // Later compared as a difference, since earlier cases share the same account.
        const qint64 balance = model->user()->balance;

        press(*screen, "rechargeButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        // Zero is refused inside the application with a notice.
        fillDialog(*screen, {{"amount", "0"}});
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("请输入有效的充值金额"));

        QTRY_VERIFY(!screen->findVisible("field_amount"));
        press(*screen, "rechargeButton");
        QTRY_VERIFY(screen->findVisible("field_amount"));
        fillDialog(*screen, {{"amount", " 12.5 "}});
        // A count of one also shows that the refused amount before it opened no order.
        QTRY_COMPARE(m_requested.size(), 1);
        QCOMPARE(m_requested.at(0).first, QStringLiteral("PanelOrderDetailPage"));
        QVERIFY(!m_requested.at(0).second.value("tradeNo").toString().isEmpty());
        QTRY_VERIFY(!model->busy());

        QTRY_VERIFY(!screen->findVisible("field_amount"));
        press(*screen, "giftCardTile");
        QTRY_VERIFY(screen->findVisible("field_code"));
        fillDialog(*screen, {{"code", "NO-SUCH-CARD"}});
        QTRY_COMPARE(notices.size(), 2);
        // The words are the panel's own, so it is only checked that there are some.
        QVERIFY(!notices.at(1).at(0).toString().isEmpty());

        QTRY_VERIFY(!screen->findVisible("field_code"));
        press(*screen, "giftCardTile");
        QTRY_VERIFY(screen->findVisible("field_code"));
        // By keyboard: the field has the focus, Enter redeems.
        QVERIFY(settled(*screen, "field_code"));
        screen->type(QStringLiteral(" GIFT-DEMO-2024 "));
        screen->key(Qt::Key_Return);
        QTRY_COMPARE(notices.size(), 3);
        QCOMPARE(notices.at(2).at(0).toString(), QStringLiteral("兑换成功"));
        // The card is worth 1000 cents, or ¥10.00, and the blanks typed around its code did no
        // harm.
        QTRY_COMPARE(model->balanceText(), yuan(balance + 1000));

        QTRY_VERIFY(!screen->findVisible("field_code"));
        press(*screen, "changePasswordTile");
        QTRY_VERIFY(screen->findVisible("field_current"));
        press(*screen, "cancelButton");
        QTRY_VERIFY(!screen->findVisible("field_current"));
        // The count has not moved since the gift card: cancelling gave no notice.
        QCOMPARE(notices.size(), 3);
        QVERIFY(screen->clean());
    }

    // Logout forgets the token but keeps the e-mail, and ends the session at the panel too: the
    // token is refused from then on. A password change also forgets the remembered password.
    // Both end in loggedOut.
    void logoutAndPasswordChange()
    {
        // The password is remembered here; otherwise the check below that it is forgotten would
        // prove nothing.
        runTask(AuthService().signIn({kEmail, kPassword}, true));
        PanelStorage &storage = PanelStorage::instance();
        AccountViewModel model;
        model.setApi(m_api);
        QTRY_VERIFY(model.hasUser());
        QTRY_VERIFY(!model.busy());
        QSignalSpy loggedOut(&model, &AccountViewModel::loggedOut);
        QSignalSpy notices(&model, &AccountViewModel::notice);

        model.changePassword(QStringLiteral("wrong-password"), QStringLiteral("new-password-1"));
        // A wrong current password gives a notice only: the session and its token stay.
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
        // Needs the sign-in of the line above, because the password change belongs to the session
        // whose token is stored.
        runTask(SettingsService().changePassword(QStringLiteral("new-password-1"), kPassword));

        signIn();
        // The model did not take part in this sign-in and has to load the user again.
        model.reload();
        QTRY_VERIFY(!model.busy());
        // Kept before logout removes it from the storage, so it can be tried again afterwards.
        const std::optional<QString> token = runTask(storage.getToken());
        QVERIFY(token.has_value());
        QVERIFY(runTask(AuthService().getUserInfo()).email == kEmail);
        model.logout();
        // The spy has counted since the start: one signal from the password change, one from this
        // logout.
        QTRY_COMPARE(loggedOut.size(), 2);
        QVERIFY(!runTask(storage.getToken()).has_value());
        QCOMPARE(runTask(storage.getEmail()), std::optional(kEmail));
        // Where the token is still found (a keychain that did not take the logout), the panel
        // refuses it.
        const auto refused = [&] {
            // Put back on every attempt, because a refusal takes the token out of the storage, as
            // the last line of the case checks.
            runTask(storage.setToken(*token));
            try {
                runTask(AuthService().getUserInfo());
            } catch (const PanelHttpException &failure) {
                // A failure without a response, such as a lost connection, does not count as a
                // refusal.
                return failure.response() &&
                       (failure.response()->status == 401 || failure.response()->status == 403);
            }
            return false;
        };
        // Tried repeatedly, since the panel may hear of the logout a little after loggedOut is
        // emitted.
        QTRY_VERIFY(refused());
        QVERIFY(!runTask(storage.getToken()).has_value());
    }

    // The texts a login hands over stay the caller's: the login form keeps its own copies of
    // them, and a call that released one of those too often would free them under the form.
    void signInLeavesTheGivenTextsAlone()
    {
        PanelClientAuth auth;
        // Going through UTF-8 gives each text its own data with a single owner. A plain copy would
        // share the constant's data, and isDetached() would be false from the start.
        const QString email = QString::fromUtf8(kEmail.toUtf8());
        const QString password = QString::fromUtf8(kPassword.toUtf8());
        QVERIFY(email.isDetached() && password.isDetached());
        const User user = runTask(auth.signIn(email, password, false));
        QVERIFY(!user.email.isEmpty());
        // Still the sole owner after the call: a copy that stayed behind would make this false.
        // The contents are compared too, in case the data was released and reused.
        QVERIFY(email.isDetached());
        QVERIFY(password.isDetached());
        QCOMPARE(email, kEmail);
        QCOMPARE(password, kPassword);
    }

    // A token the panel refuses ends the session through the one forced-logout path.
    void refusedTokenEndsTheSession()
    {
        // A second panel, started to answer with status 401, so the shared one is left as it is.
        DemoPanelProcess refusing({QStringLiteral("--status"), QStringLiteral("401")});
        QVERIFY2(refusing.isRunning(), qPrintable(refusing.output()));
        m_env->storeBaseUrl(refusing.baseUrl());
        // There has to be a stored token for the panel to refuse.
        runTask(PanelStorage::instance().setToken(QStringLiteral("stale")));
        PanelClientAuth session;
        // The spy is set up before the page is shown, since the page starts loading by itself. The
        // object is not installed for the process and must still report the end.
        QSignalSpy ended(&session, &PanelAuth::sessionEnded);
        auto screen = show("PanelAccountStandalone");
        QVERIFY(screen);
        QTRY_COMPARE(ended.size(), 1);
        auto *model = modelOf<AccountViewModel>(*screen);
        QTRY_VERIFY(!model->busy());
        QVERIFY(!model->hasUser());
        // The page stays usable without a user: the entries are there, the profile is not.
        QVERIFY(screen->findVisible("quickEntries"));
        QVERIFY(!screen->findVisible("profileCard"));
        QVERIFY(screen->clean());
    }
};

// The class is declared in a .cpp file, so the code moc makes for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(TestAccountViews)
#include "tst_account_views.moc"
