// Every service against the demo panel binary: realistic replies, orders moving through
// their states, and the demo's test switches giving broken replies.
#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/config_service.h"
#include "ostrel_panel/services/invite_service.h"
#include "ostrel_panel/services/login_token.h"
#include "ostrel_panel/services/node_service.h"
#include "ostrel_panel/services/order_service.h"
#include "ostrel_panel/services/plan_service.h"
#include "ostrel_panel/services/settings_service.h"
#include "ostrel_panel/services/stat_service.h"
#include "ostrel_panel/services/subscribe_service.h"
#include "ostrel_panel/services/ticket_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "panel_test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroNetworkReply>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The account the demo prints at its start. The request bodies further down spell it out again,
// once percent-encoded, so a change here has to be made there too.
const QString kEmail = QStringLiteral("demo@tavrix.local");
const QString kPassword = QStringLiteral("tavrix-demo");

// Runs the call and gives the text a user would see for its failure. A call that succeeds gives a
// marker that matches no expected message, so a missing failure fails the comparison.
QString failureText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &error) {
        return formatPanelApiError(error);
    }
    return QStringLiteral("<no failure>");
}

// Plain GET outside the panel client (the payment page a browser would open).
QCoro::Task<QByteArray> fetchPage(QString url)
{
    // The manager and the reply live in the coroutine's frame across the wait. The reply is
    // declared second and so deleted first, before the manager that is its parent. The URL is
    // taken by value for the same reason: the caller's text may be gone when the coroutine
    // resumes.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    // The result is not looked at: after 10 seconds without an end, the caller gets whatever has
    // arrived, possibly nothing.
    co_await qCoro(reply.get()).waitForFinished(10s);
    co_return reply->readAll();
}

// A POST outside the panel client, with a body of any shape; gives the status, or 0 when no
// answer came within the time.
QCoro::Task<int> postTo(QString url, QByteArray body, QByteArray contentType)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    // A request that ends without an HTTP answer, such as a closed connection, has no status
    // attribute, and toInt() gives 0 for it as well.
    const bool finished = co_await qCoro(reply.get()).waitForFinished(10s);
    co_return finished ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

} // namespace

// One demo process serves the whole class and keeps its state between tests, while the client side
// is set up anew for each. Qt Test runs the slots in the order declared here, and some rely on it:
// the first sign-in expects the balance of 500 that the order test later spends. Tests that need
// special switches or a fresh panel start a process of their own.
class TestPanelDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void printsTheDemoAccount();
    void signInStoresTokenAndCredentials();
    void wrongPasswordIsShownAsThePanelSaysIt();
    void siteAndUserConfig();
    void subscriptionIsServedByTheDemo();
    void aGivenSubscriptionFileIsServedInstead();
    void plansAreListedAndSorted();
    void orderMovesThroughItsStates();
    void depositAndCancel();
    void couponsAndPaymentMethods();
    void settingsAndGiftCard();
    void ticketsWithReplies();
    void invitesAndCommission();
    void nodesAndTrafficLogs();
    void routesOutsideTheApi();

    void wrongValueKindsFailTheReading();
    void errorEnvelopeIsRaised();
    void refusedTokenFromTheDemo();
    void droppedConnectionsFailWithoutResend();
    void delayedRepliesRunIntoTheTimeLimit();
    // Qt Test pairs this slot with the one of the same name without `_data` and runs that one once
    // per row, with init() and cleanup() around each.
    void requestBodiesAreBoundedAndReadInLinearTime_data();
    void requestBodiesAreBoundedAndReadInLinearTime();
    void endlessRequestBodyIsCutOff();
    void requestsThatCannotCompleteAreAnsweredAtOnce_data();
    void requestsThatCannotCompleteAreAnsweredAtOnce();
    void silentConnectionsAreClosed();
    void bodiesHeldAtOnceAreBounded();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test.
    void signIn();

    std::unique_ptr<DemoPanelProcess> m_demo;
    std::unique_ptr<PanelTestEnvironment> m_env;
};

void TestPanelDemo::initTestCase()
{
    // orderMovesThroughItsStates() looks for state 1 right after the payment and for state 3
    // within 5 seconds, so this delay has to leave room for both.
    m_demo = std::make_unique<DemoPanelProcess>(
        QStringList{QStringLiteral("--open-delay-ms"), QStringLiteral("50")});
    // A failure here makes Qt Test skip the test functions, and the process's own output is shown
    // as the reason.
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->output()));
}

void TestPanelDemo::cleanupTestCase()
{
    // Ends the child process through the destructor, before the application object goes away.
    m_demo.reset();
}

void TestPanelDemo::init()
{
    // The environment installs an empty preferences store, so the address must be stored after it
    // is built, and again for each test.
    m_env = std::make_unique<PanelTestEnvironment>();
    m_env->storeBaseUrl(m_demo->baseUrl());
}

void TestPanelDemo::cleanup()
{
    m_env.reset();
}

void TestPanelDemo::signIn()
{
    // Goes to whichever address is stored at the moment. A test with its own panel must store that
    // panel's address before calling this.
    runTask(AuthService().signIn({kEmail, kPassword}, false));
}

void TestPanelDemo::printsTheDemoAccount()
{
    // output() holds what was read up to the line with the address, so the demo has to print the
    // account no later than that.
    QVERIFY(
        m_demo->output().contains(QStringLiteral("Demo account: demo@tavrix.local / tavrix-demo")));
}

void TestPanelDemo::signInStoresTokenAndCredentials()
{
    // The leading space must be trimmed: the e-mail stored below is compared with the plain one.
    // The `true` asks for the credentials to be kept along with the token.
    const User user =
        runTask(AuthService().signIn({QStringLiteral(" ") + kEmail, kPassword}, true));
    QCOMPARE(user.email, kEmail);
    QCOMPARE(user.balance, 500);
    // The display name is the part of the e-mail before the @.
    QCOMPARE(user.displayName(), QStringLiteral("demo"));
    PanelStorage &storage = PanelStorage::instance();
    QVERIFY(!runTask(storage.getToken()).value_or(QString()).isEmpty());
    QCOMPARE(runTask(storage.getEmail()), std::optional(kEmail));
    QCOMPARE(runTask(storage.getPassword()), std::optional(kPassword));
    // The raw token works for the user routes.
    QCOMPARE(runTask(AuthService().getUserInfo()).email, kEmail);
}

void TestPanelDemo::wrongPasswordIsShownAsThePanelSaysIt()
{
    // With a token from an earlier session in the store, a wrong password must still show the
    // panel's own message and not the one for an expired login.
    m_env->secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("earlier"));
    const QString text = failureText([] {
        runTask(AuthService().signIn({kEmail, QStringLiteral("wrong-password")}, true));
    });
    QCOMPARE(text, QStringLiteral("邮箱或密码错误"));
    // The call asked for the credentials to be kept, but a failed sign-in must not store them.
    QCOMPARE(runTask(PanelStorage::instance().getEmail()), std::optional<QString>());
}

void TestPanelDemo::siteAndUserConfig()
{
    // Fetched before signIn(): the site's settings need no token, the user's settings below do.
    const SystemConfig site = runTask(ConfigService().fetchSystemConfig());
    QCOMPARE(site.siteName, std::optional(QStringLiteral("Tavrix Demo")));
    QVERIFY(site.emailWhitelistSuffix.isEmpty());
    signIn();
    const nlohmann::ordered_json user = runTask(ConfigService().fetchUserConfig());
    QCOMPARE(user["withdraw_methods"].size(), size_t(3));
}

void TestPanelDemo::subscriptionIsServedByTheDemo()
{
    signIn();
    const SubscribeData data = runTask(SubscribeService().getSubscribe());
    QVERIFY(data.plan);
    QCOMPARE(data.plan->name, QStringLiteral("标准版"));
    QCOMPARE(data.totalDisplay(), QStringLiteral("300.00GB"));
    QVERIFY(!data.isExpired());
    QVERIFY(data.usagePercent() > 0.1 && data.usagePercent() < 0.3);
    // The demo's port changes from run to run, so the link has to be built from the address it
    // really listens on.
    QVERIFY(data.subscribeUrl && data.subscribeUrl->startsWith(m_demo->baseUrl() + "/sub/"));
    // The profile is fetched without the panel client, as any outside program would do with the
    // link alone.
    const QByteArray profile = runTask(fetchPage(*data.subscribeUrl));
    QVERIFY(profile.contains("proxy-groups:"));
    QVERIFY(profile.contains("server: 127.0.0.1"));
    QVERIFY(profile.contains("MATCH,"));
}

void TestPanelDemo::aGivenSubscriptionFileIsServedInstead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.yaml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("proxies: []\n");
    // Closed before the process starts, so that the content is on disk when the panel reads it.
    file.close();
    // Declared after the directory, so the process ends before its file is deleted.
    DemoPanelProcess other({QStringLiteral("--subscription"), path});
    QVERIFY2(other.isRunning(), qPrintable(other.output()));
    // Replaces the shared demo's address stored by init(); the client calls from here on go to
    // this panel.
    m_env->storeBaseUrl(other.baseUrl());
    signIn();
    const SubscribeData data = runTask(SubscribeService().getSubscribe());
    QVERIFY(data.subscribeUrl);
    // The bytes must match exactly: a given file is passed on as it is, not merged with the
    // built-in profile.
    QCOMPARE(runTask(fetchPage(*data.subscribeUrl)), QByteArray("proxies: []\n"));
    // A file that cannot be read stops the panel before it listens.
    DemoPanelProcess missing(
        {QStringLiteral("--subscription"), dir.filePath(QStringLiteral("absent.yaml"))});
    // The constructor gives up once the process has ended without printing an address, so this
    // does not wait for the full time limit.
    QVERIFY(!missing.isRunning());
}

void TestPanelDemo::plansAreListedAndSorted()
{
    // No sign-in comes first: the list of plans is open to guests.
    const std::vector<Plan> plans = runTask(PlanService().fetchPlans());
    QCOMPARE(plans.size(), size_t(4)); // the hidden plan is dropped
    for (size_t i = 1; i < plans.size(); ++i)
        QVERIFY(plans[i - 1].sort <= plans[i].sort);
    QCOMPARE(plans.front().name, QStringLiteral("标准版"));
    QCOMPARE(plans.front().features().size(), size_t(3));
    // Asked for by id and not by position, as the list is ordered by `sort`.
    const Plan byId = runTask(PlanService().fetchPlanById(3));
    QCOMPARE(byId.speedLimit, 1000);
    QCOMPARE(failureText([] { runTask(PlanService().fetchPlanById(99)); }),
             QStringLiteral("该订阅不存在"));
}

void TestPanelDemo::orderMovesThroughItsStates()
{
    signIn();
    OrderService orders;
    // The coupon code goes with the order; the reply is the raw envelope, with the trade number in
    // "data".
    const nlohmann::ordered_json created =
        runTask(orders.createOrder(1, QStringLiteral("month_price"), QStringLiteral("DEMO10")));
    const QString tradeNo = QString::fromStdString(created["data"].get<std::string>());
    OrderDetail detail = runTask(orders.fetchOrderDetail(tradeNo));
    QCOMPARE(detail.status, 0);
    QCOMPARE(detail.discountAmount, 99);
    QCOMPARE(detail.balanceAmount, 500);
    // The month costs 990. The coupon takes off 99, ten percent, and the account's balance covers
    // 500, which leaves 391 to pay.
    QCOMPARE(detail.totalAmount, 990 - 99 - 500);
    QCOMPARE(detail.periodText(), QStringLiteral("月付"));
    // A second order waits for the first.
    QCOMPARE(failureText([&] {
                 runTask(orders.createOrder(2, QStringLiteral("month_price"), std::nullopt));
             }),
             QStringLiteral("您有未付款或开通中的订单，请稍后再试或将其取消"));

    // Type 1 means that "data" holds a link to open for the payment.
    const nlohmann::ordered_json checkout = runTask(orders.checkoutOrder(tradeNo, 1));
    QCOMPARE(checkout["type"].get<int>(), 1);
    const QString link = QString::fromStdString(checkout["data"].get<std::string>());
    QVERIFY(link.startsWith(m_demo->baseUrl() + QStringLiteral("/pay/")));
    // Opening the page is what pays the order; its content does not matter. The state moves from 0
    // to 1 at once, and to 3 when the demo has opened the plan.
    runTask(fetchPage(link));
    QCOMPARE(runTask(orders.fetchOrderDetail(tradeNo)).status, 1);
    // The macro evaluates its expression again until it matches, so each try asks the panel anew.
    // The qint64 gives both sides the same type.
    QTRY_COMPARE_WITH_TIMEOUT(runTask(orders.fetchOrderDetail(tradeNo)).status, qint64(3), 5000);
    const std::vector<OrderListItem> list = runTask(orders.fetchOrders());
    // The newest order comes first, so the one just made is at the front.
    QCOMPARE(list.front().tradeNo, tradeNo);
    QVERIFY(list.front().plan);
    QCOMPARE(runTask(SubscribeService().getSubscribe()).plan->id, 1);
}

void TestPanelDemo::depositAndCancel()
{
    signIn();
    OrderService orders;
    // Unlike createOrder(), this gives the trade number itself and not the raw envelope.
    const QString tradeNo = runTask(orders.createDepositOrder(2000));
    QVERIFY(!tradeNo.isEmpty());
    const OrderDetail detail = runTask(orders.fetchOrderDetail(tradeNo));
    // A deposit has no plan period; this fixed word in its place marks the order's kind.
    QCOMPARE(detail.period, QStringLiteral("deposit"));
    QCOMPARE(detail.totalAmount, 2000);
    // Cancelling moves the order to state 2 and also leaves no unpaid order behind in the shared
    // demo, which would make it refuse the next one.
    runTask(orders.cancelOrder(tradeNo));
    QCOMPARE(runTask(orders.fetchOrderDetail(tradeNo)).status, 2);
    // The amount must be above zero; the panel refuses 0 with its own message.
    QCOMPARE(failureText([&] { runTask(orders.createDepositOrder(0)); }),
             QStringLiteral("充值金额不正确"));
}

void TestPanelDemo::couponsAndPaymentMethods()
{
    signIn();
    // The code is accepted in lower case. It is checked against a plan and a period, and nothing
    // is ordered by this.
    const nlohmann::ordered_json coupon = runTask(
        OrderService().checkCoupon(QStringLiteral("save5"), 2, QStringLiteral("year_price")));
    QCOMPARE(coupon["data"]["type"].get<int>(), 1);
    QCOMPARE(coupon["data"]["value"].get<int>(), 5);
    QCOMPARE(failureText([] {
                 runTask(OrderService().checkCoupon(QStringLiteral("NOPE"), 2,
                                                    QStringLiteral("year_price")));
             }),
             QStringLiteral("优惠券无效"));
    const std::vector<PaymentMethod> methods = runTask(OrderService().fetchPaymentMethods());
    QCOMPARE(methods.size(), size_t(2));
    // The percentage is an optional text and the fixed fee a number, so the two are compared with
    // different types.
    QCOMPARE(methods[0].handlingFeePercent, std::optional(QStringLiteral("1.5")));
    QCOMPARE(methods[1].handlingFeeFixed, 100.0);
}

void TestPanelDemo::settingsAndGiftCard()
{
    signIn();
    SettingsService settings;
    // An empty optional leaves that switch as it was: below, the expiry reminder is 0 while the
    // traffic reminder still reads 1.
    runTask(settings.updateNotification(false, std::nullopt));
    runTask(settings.updateAutoRenewal(true));
    const User user = runTask(AuthService().getUserInfo());
    QCOMPARE(user.remindExpire, 0);
    QCOMPARE(user.remindTraffic, 1);
    QCOMPARE(user.autoRenewal, 1);

    // The card works once per demo process, which is why the second try fails. Another test on the
    // shared demo could not redeem it again.
    const RedeemGiftCardResult redeemed =
        runTask(settings.redeemGiftCard(QStringLiteral("GIFT-DEMO-2024")));
    QCOMPARE(redeemed.value, 1000);
    QCOMPARE(
        failureText([&] { runTask(settings.redeemGiftCard(QStringLiteral("GIFT-DEMO-2024"))); }),
        QStringLiteral("该礼品卡已被使用"));
    // Both password changes must fail, the first for a wrong old password, the second for a new
    // one of five characters. If either went through, signIn() would fail in the tests that
    // follow.
    QCOMPARE(failureText([&] {
                 runTask(settings.changePassword(QStringLiteral("not-it"),
                                                 QStringLiteral("new-password")));
             }),
             QStringLiteral("旧密码有误"));
    QCOMPARE(
        failureText([&] { runTask(settings.changePassword(kPassword, QStringLiteral("short"))); }),
        QStringLiteral("密码必须大于8个字符"));
}

void TestPanelDemo::ticketsWithReplies()
{
    signIn();
    TicketService tickets;
    // The message comes before the subject: the last argument is the one found as the subject
    // below.
    runTask(tickets.createTicket(2, QStringLiteral("无法连接"), QStringLiteral("日本节点")));
    std::vector<Ticket> list = runTask(tickets.fetchTickets());
    // The demo starts with tickets of its own, so just a lower bound is checked; the new one is at
    // the front.
    QVERIFY(list.size() >= 3);
    // Refers into `list`, which must not be fetched into again while this is in use.
    const Ticket &newest = list.front();
    QCOMPARE(newest.subject, QStringLiteral("日本节点"));
    QVERIFY(runTask(tickets.replyTicket(newest.id, QStringLiteral("还是不行"))));
    const Ticket detail = runTask(tickets.fetchTicketDetail(newest.id));
    // The opening message, the reply above and an answer from the panel's side, in that order;
    // isMe tells the user's messages from the panel's.
    QCOMPARE(detail.messages.size(), size_t(3));
    QVERIFY(detail.messages[1].isMe);
    QVERIFY(!detail.messages[2].isMe);
    runTask(tickets.closeTicket(newest.id));
    QCOMPARE(runTask(tickets.fetchTicketDetail(newest.id)).status, 1);
    // Closing is final for replies, though the ticket can still be read.
    QCOMPARE(failureText([&] { runTask(tickets.replyTicket(newest.id, QStringLiteral("再问"))); }),
             QStringLiteral("工单已关闭，无法回复"));
    QCOMPARE(failureText([&] { runTask(tickets.fetchTicketDetail(424242)); }),
             QStringLiteral("工单不存在"));
}

void TestPanelDemo::invitesAndCommission()
{
    signIn();
    InviteService invites;
    InviteOverview overview = runTask(invites.fetchOverview());
    QCOMPARE(overview.codes.size(), size_t(1));
    QCOMPARE(overview.commissionRate, 20);
    // The starting balance is remembered, so the check after the transfer depends on the
    // difference of 100 and not on the demo's figures.
    const qint64 available = overview.commissionBalance;
    runTask(invites.createInviteCode());
    runTask(invites.transfer(100));
    overview = runTask(invites.fetchOverview());
    QCOMPARE(overview.codes.size(), size_t(2));
    QCOMPARE(overview.commissionBalance, available - 100);
    // More than the commission there is; the transfer must be refused as a whole.
    QCOMPARE(failureText([&] { runTask(invites.transfer(1000000)); }),
             QStringLiteral("推广佣金余额不足"));
    // A withdrawal is filed as a ticket, which is why it is looked for at the front of the ticket
    // list.
    runTask(invites.withdraw(QStringLiteral("支付宝"), QStringLiteral("demo@alipay")));
    QCOMPARE(runTask(TicketService().fetchTickets()).front().subject,
             QStringLiteral("[提现申请] 本工单由系统发出"));
    QCOMPARE(runTask(invites.fetchDetails()).size(), size_t(2));
}

void TestPanelDemo::nodesAndTrafficLogs()
{
    signIn();
    const std::vector<ServerNode> nodes = runTask(NodeService().fetchNodes());
    QCOMPARE(nodes.size(), size_t(6));
    // The tags keep the order in which the panel gives them.
    QCOMPARE(nodes[0].tags, (QStringList{QStringLiteral("HK"), QStringLiteral("IEPL")}));
    QCOMPARE(
        std::count_if(nodes.begin(), nodes.end(), [](const ServerNode &n) { return !n.isOnline; }),
        1);
    // Newest first: each entry must be no earlier than the one after it. Equal times are allowed.
    const std::vector<TrafficLog> logs = runTask(StatService().fetchTrafficLogs());
    QVERIFY(logs.size() >= 14);
    for (size_t i = 1; i < logs.size(); ++i)
        QVERIFY(logs[i - 1].recordAt >= logs[i].recordAt);
}

void TestPanelDemo::routesOutsideTheApi()
{
    const QString base = m_demo->baseUrl();
    const auto plain =
        nlohmann::ordered_json::parse(runTask(fetchPage(base + "/remote-config")).toStdString());
    // The configuration names the demo's own address, so a client that starts from it comes back
    // to the same process.
    QCOMPARE(plain["apiBaseUrls"][0].get<std::string>(), base.toStdString());
    QCOMPARE(plain["ticketsEnabled"].get<bool>(), true);
    const QByteArray encoded = runTask(fetchPage(base + "/remote-config.b64"));
    // Compared as parsed JSON, so a difference in spacing between the two forms would not matter.
    QVERIFY(nlohmann::ordered_json::parse(QByteArray::fromBase64(encoded).toStdString()) == plain);

    for (const char *path : {"/cdn-cgi/trace", "/domestic/cdn-cgi/trace"}) {
        const QList<QByteArray> lines =
            runTask(fetchPage(base + QString::fromLatin1(path))).split('\n');
        // Exactly one line of each kind: a reader that takes the first match and one that takes
        // the last get the same value.
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QByteArray &l) { return l.startsWith("ip="); }),
                 1);
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [](const QByteArray &l) { return l.startsWith("loc="); }),
                 1);
    }
    const auto version = nlohmann::ordered_json::parse(
        runTask(fetchPage(base + "/api/v1/guest/app/getVersion")).toStdString());
    // This route asks for no token; the app can look for its version before anyone has signed in.
    QCOMPARE(version["data"]["macos_version"].get<std::string>(), std::string("0.1.0"));
    QVERIFY(version["data"]["macos_download_url"].is_string());
}

void TestPanelDemo::wrongValueKindsFailTheReading()
{
    // `--only` keeps the wrong kinds to paths with /user/. The login route lies under /passport/,
    // so a token can still be had.
    DemoPanelProcess broken(
        {QStringLiteral("--wrong-kinds"), QStringLiteral("--only"), QStringLiteral("/user/")});
    QVERIFY(broken.isRunning());
    m_env->storeBaseUrl(broken.baseUrl());
    // Log in by hand: the user record itself cannot be read from this panel.
    const auto token = parseV2boardLoginToken(runTask(AuthService().login({kEmail, kPassword})));
    QVERIFY(token);
    runTask(PanelStorage::instance().setToken(*token));
    // The reply arrives and is valid JSON, so the error must be the one for a wrong format and not
    // one of the connection.
    QVERIFY_THROWS_EXCEPTION(PanelFormatError, runTask(AuthService().getUserInfo()));
    QVERIFY_THROWS_EXCEPTION(PanelFormatError, runTask(SubscribeService().getSubscribe()));
    QVERIFY_THROWS_EXCEPTION(PanelFormatError, runTask(OrderService().fetchOrders()));
    // Lenient readings still cope.
    QCOMPARE(runTask(NodeService().fetchNodes()).size(), size_t(6));
}

void TestPanelDemo::errorEnvelopeIsRaised()
{
    // Limited to the ticket routes, so that signIn() below still works.
    DemoPanelProcess broken({QStringLiteral("--error-envelope"), QStringLiteral("--only"),
                             QStringLiteral("/user/ticket/")});
    QVERIFY(broken.isRunning());
    m_env->storeBaseUrl(broken.baseUrl());
    signIn();
    QVERIFY_THROWS_EXCEPTION(
        ApiBusinessException,
        runTask(TicketService().createTicket(0, QStringLiteral("m"), QStringLiteral("s"))));
    QCOMPARE(failureText([] {
                 // A withdrawal goes through a ticket route too, so it meets the same error, and
                 // the panel's text must reach the user unchanged.
                 runTask(InviteService().withdraw(QStringLiteral("USDT"), QStringLiteral("x")));
             }),
             QStringLiteral("演示面板：模拟的业务错误"));
}

void TestPanelDemo::refusedTokenFromTheDemo()
{
    // The login itself succeeds; it is the reading of the user record right after it that is
    // answered with 401.
    DemoPanelProcess broken({QStringLiteral("--status"), QStringLiteral("401"),
                             QStringLiteral("--only"), QStringLiteral("/user/info")});
    QVERIFY(broken.isRunning());
    m_env->storeBaseUrl(broken.baseUrl());
    int logouts = 0;
    // Counts the calls, since one refused request must sign the user out once and not several
    // times.
    PanelHttp::instance().setUnauthorizedCallback([&] { ++logouts; });
    QCOMPARE(failureText([] {
                 runTask(AuthService().signIn({kEmail, kPassword}, false));
             }),
             QStringLiteral("未登录或登陆已过期"));
    // The callback may still be queued when the failed call returns; the loop has to run before
    // the count is checked.
    spinEvents();
    QCOMPARE(logouts, 1);
    // The token had been accepted at login, yet after a 401 it must be gone from the store.
    QCOMPARE(runTask(PanelStorage::instance().getToken()), std::optional<QString>());
}

void TestPanelDemo::droppedConnectionsFailWithoutResend()
{
    DemoPanelProcess broken({QStringLiteral("--drop-connections"), QStringLiteral("--only"),
                             QStringLiteral("/user/order/save")});
    QVERIFY(broken.isRunning());
    m_env->storeBaseUrl(broken.baseUrl());
    signIn();
    // Sending an order again by itself could place it twice. The list below must still hold the
    // three orders the demo starts with, which shows that none was added.
    QVERIFY_THROWS_EXCEPTION(
        PanelHttpException,
        runTask(OrderService().createOrder(1, QStringLiteral("month_price"), std::nullopt)));
    // The failure reaches the caller and the rest of the panel keeps working.
    QCOMPARE(runTask(OrderService().fetchOrders()).size(), size_t(3));
}

void TestPanelDemo::delayedRepliesRunIntoTheTimeLimit()
{
    DemoPanelProcess slow({QStringLiteral("--delay-ms"), QStringLiteral("600")});
    QVERIFY(slow.isRunning());
    m_env->storeBaseUrl(slow.baseUrl());
    PanelHttpTimings timings = PanelHttp::instance().timings();
    // A quarter of the panel's 600 ms delay, so the limit is reached well before the answer comes.
    // Connecting and sending keep their own limits.
    timings.timeouts.receive = std::chrono::milliseconds(150);
    PanelHttp::instance().setTimings(timings);
    // Caught by hand and not with the throwing macro, because the kind of failure has to be
    // checked as well.
    try {
        runTask(ConfigService().fetchSystemConfig());
        QFAIL("the slow reply was not cut off");
    } catch (const PanelHttpException &failure) {
        QCOMPARE(failure.kind(), PanelHttpFailureKind::receiveTimeout);
    }
    // The same panel is asked again with room for its delay, to show that the time-out left the
    // client usable.
    timings.timeouts.receive = std::chrono::seconds(5);
    PanelHttp::instance().setTimings(timings);
    QCOMPARE(runTask(ConfigService().fetchSystemConfig()).siteName,
             std::optional(QStringLiteral("Tavrix Demo")));
}

// A request body of 40,000 keys or fields is read in a moment (the tree parser found each key
// by walking the ones before it: a minute, the demo's one thread held); one past the bound is
// answered 413. The demo answers the next request at once either way.
void TestPanelDemo::requestBodiesAreBoundedAndReadInLinearTime_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    QByteArray json = "{";
    QByteArray form;
    // Gives about 429,000 bytes of JSON and 349,000 of form data, both under the bound, so it is
    // the number of keys that is tried here and not the size.
    for (int i = 0; i < 40000; ++i) {
        json += "\"k" + QByteArray::number(i) + "\":1,";
        form += "k" + QByteArray::number(i) + "=1&";
    }
    // The real fields come last: the login can succeed only if the body is read to its end. The
    // comma left by the loop joins them to the keys before.
    json += R"("email":"demo@tavrix.local","password":"tavrix-demo"})";
    form += "email=demo%40tavrix.local&password=tavrix-demo";
    QTest::newRow("40,000 keys") << json << QByteArray("application/json") << 200;
    QTest::newRow("40,000 form fields")
        << form << QByteArray("application/x-www-form-urlencoded") << 200;
    // 1,126,400 spaces are not JSON either, so 413 also shows that the size is judged before the
    // content.
    QTest::newRow("past the bound")
        << QByteArray(1100 * 1024, ' ') << QByteArray("application/json") << 413;
}

void TestPanelDemo::requestBodiesAreBoundedAndReadInLinearTime()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    // Each row gets its own panel, so a slow one cannot hold up the next row or the shared demo.
    DemoPanelProcess demo;
    QVERIFY(demo.isRunning());
    const QString login = demo.baseUrl() + QStringLiteral("/api/v1/passport/auth/login");
    // Read by walking an object's keys for each key, 40,000 keys hold the panel far past the
    // deadline given here; then it must still answer the next login.
    QCOMPARE(runTask(postTo(login, body, contentType), 15s), status);
    // An ordinary login to the same process: the large request must leave it able to serve,
    // whichever status it got.
    QCOMPARE(runTask(postTo(login, R"({"email":"demo@tavrix.local","password":"tavrix-demo"})",
                            "application/json")),
             200);
}

// A body without a length that never ends is cut off at the bound while it comes.
void TestPanelDemo::endlessRequestBodyIsCutOff()
{
    DemoPanelProcess demo;
    QVERIFY(demo.isRunning());
    const QUrl base(demo.baseUrl());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(base.port()));
    QVERIFY(socket.waitForConnected(5000));
    // Chunked and without a length, so the panel cannot refuse it from the head and has to count
    // as the data comes.
    socket.write("POST /api/v1/passport/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    // The chunk's size line is hexadecimal: 10000 stands for 65,536, the 0x10000 bytes that
    // follow.
    const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'a') + "\r\n";
    qint64 sent = 0;
    QByteArray answer;
    // Ends when the answer's head is complete or the panel closes the connection. The 64 MiB are
    // the test's own limit, for a panel that would go on reading.
    while (sent < (qint64(64) << 20) && socket.state() == QAbstractSocket::ConnectedState &&
           !answer.contains("\r\n\r\n")) {
        socket.write(chunk);
        socket.waitForBytesWritten(1000);
        sent += chunk.size();
        // Waits 1 ms at most, just to pick up an early answer between two chunks.
        socket.waitForReadyRead(1);
        answer += socket.readAll();
    }
    // The loop may have stopped at its limit with the answer still on its way.
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(2000);
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.left(100).constData());
    // A 413 alone could also come after everything was read. Less than 16 MiB sent shows that the
    // panel stopped taking the body early; on failure the number shown is in MiB.
    QVERIFY2(sent < (qint64(16) << 20), qPrintable(QString::number(sent >> 20)));
}

// A head that declares a body past the bound is refused before the body comes; a body that
// stops coming is ended once the request's time is up (shortened here), where either kept
// the connection open without end.
void TestPanelDemo::requestsThatCannotCompleteAreAnsweredAtOnce_data()
{
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<QByteArray>("status"); // the start of the answer
    // 2 MiB are declared, but only nine bytes of the body follow, so the refusal has to come from
    // the head alone.
    QTest::newRow("declared past the bound") << QByteArray("2097152") << QByteArray("HTTP/1.1 413");
    // Within the bound, but 91 of the 100 bytes never come; the answer has to wait for the
    // request's time to run out.
    QTest::newRow("body stalls") << QByteArray("100") << QByteArray("HTTP/1.1 408");
}

void TestPanelDemo::requestsThatCannotCompleteAreAnsweredAtOnce()
{
    QFETCH(QByteArray, length);
    QFETCH(QByteArray, status);
    DemoPanelProcess demo({QStringLiteral("--request-time-ms"), QStringLiteral("500")});
    QVERIFY(demo.isRunning());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(QUrl(demo.baseUrl()).port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("POST /api/v1/passport/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-Type: application/json\r\nContent-Length: " +
                 length + "\r\n\r\n{\"email\":");
    // The status tells the two ends apart: a refusal only once the body came would be a 408,
    // and without the request's time the socket would stay open with no answer.
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    // Reads until the head is complete, with 20 seconds as the test's own end should no answer
    // come.
    while (!answer.contains("\r\n\r\n") && clock.elapsed() < 20000) {
        socket.waitForReadyRead(100);
        answer += socket.readAll();
    }
    QVERIFY2(answer.startsWith(status), answer.left(100).constData());
}

// A connection that sends nothing, at first or after an answer, is closed once a request's
// time is up (shortened here), as one that stalls in a request is; it stayed open for good.
void TestPanelDemo::silentConnectionsAreClosed()
{
    DemoPanelProcess demo({QStringLiteral("--request-time-ms"), QStringLiteral("300")});
    QVERIFY(demo.isRunning());
    const auto port = quint16(QUrl(demo.baseUrl()).port());
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(silent.waitForConnected(5000));
    // The macro runs the event loop between its tries, which is what lets the socket notice that
    // the other side has closed.
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QAbstractSocket::UnconnectedState, 10000);

    QTcpSocket answered;
    answered.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(answered.waitForConnected(5000));
    // An HTTP/1.1 request without "Connection: close" leaves the connection open after its answer,
    // so the close expected below comes from the panel's time limit.
    answered.write("GET /api/v1/guest/comm/config HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    // The expression has a side effect on purpose: each try adds what has come since, so an answer
    // in several pieces is still recognised.
    QTRY_VERIFY_WITH_TIMEOUT((answer += answered.readAll()).startsWith("HTTP/1.1 200"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(answered.state(), QAbstractSocket::UnconnectedState, 10000);
}

// Requests that each stay within the bound but together would hold more than the demo keeps
// at once are refused (503) as they come, and the demo answers the next request as usual.
void TestPanelDemo::bodiesHeldAtOnceAreBounded()
{
    DemoPanelProcess demo;
    QVERIFY(demo.isRunning());
    const auto port = quint16(QUrl(demo.baseUrl()).port());
    // Owns the sockets until the test ends. Letting one go would close its connection, and the
    // panel could drop the body it holds for it.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // 921,600 bytes, under the bound for one request; all 24 together come to about 21 MiB.
    const QByteArray body(900 * 1024, ' ');
    for (int i = 0; i < 24; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        QVERIFY(socket->waitForConnected(5000));
        // The body's last bytes never come.
        socket->write("POST /api/v1/passport/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size() + 10) + "\r\n\r\n" + body);
        // The data must have left this process's buffer, or the panel might not be holding it when
        // the refusals are counted.
        QVERIFY(socket->waitForBytesWritten(5000));
        sockets.push_back(std::move(socket));
    }
    const auto refused = [&sockets] {
        int count = 0;
        for (auto &socket : sockets) {
            socket->waitForReadyRead(1);
            // peek() leaves the bytes in place, so a refused socket is counted again on each new
            // try and the number does not drop.
            if (socket->peek(16).startsWith("HTTP/1.1 503"))
                ++count;
        }
        return count;
    };
    // A lower bound: how many are refused depends on how the bodies arrive, but with at least 4
    // refused no more than 20 can be held.
    QTRY_VERIFY_WITH_TIMEOUT(refused() >= 4, 10000);
    const QString login = demo.baseUrl() + QStringLiteral("/api/v1/passport/auth/login");
    // Sent while the other sockets are still open: a small request must find room beside the
    // bodies that are held.
    QCOMPARE(runTask(postTo(login, R"({"email":"demo@tavrix.local","password":"tavrix-demo"})",
                            "application/json")),
             200);
}

// Makes a main() with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestPanelDemo)
#include "tst_panel_demo.moc"
