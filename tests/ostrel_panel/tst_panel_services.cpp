// The services' exact requests and their handling of broken replies, against a loopback
// server whose answers each test writes.
#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/api/panel_state_error.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/config_service.h"
#include "ostrel_panel/services/invite_service.h"
#include "ostrel_panel/services/order_service.h"
#include "ostrel_panel/services/plan_service.h"
#include "ostrel_panel/services/settings_service.h"
#include "ostrel_panel/services/subscribe_service.h"
#include "ostrel_panel/services/ticket_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "panel_test_support.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Runs the call and returns the formatted text of the Error it throws, so one QCOMPARE checks both
// the type and the wording. An exception of another type is not caught here and escapes into the
// test. A call that throws nothing gives "<not raised>", which matches none of the expected texts.
template <typename Error> QString raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &error) {
        return formatPanelApiError(error);
    }
    return QStringLiteral("<not raised>");
}

} // namespace

// QTest calls init() before and cleanup() after each test slot, so each test starts with a new
// server, an empty request list and its own environment. Request indexes in a test therefore count
// from its own first call.
class TestPanelServices : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void requestBodies();
    void queriesCarryCacheBreakers();
    void ordersListInBothForms();
    void brokenRepliesBecomeTheirErrors();
    void checkedChangesReadTheEnvelope();
    void replyTicketFlag();
    void plansAreFilteredAndListsAreStrict();
    void loginWithoutTokenFails();
    void credentialsWaitForTheUser();
    void registrationStoresTokenAndEmail();

private:
    std::unique_ptr<PanelTestEnvironment> m_env;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

void TestPanelServices::init()
{
    m_env = std::make_unique<PanelTestEnvironment>();
    m_server = std::make_unique<ScriptedHttpServer>();
    // Needs both objects above: the services find the server through the stored base URL, and that
    // address is known only once the server exists.
    m_env->storeBaseUrl(m_server->baseUrl());
}

void TestPanelServices::cleanup()
{
    // Reverse order of init(): the server goes before the environment.
    m_server.reset();
    m_env.reset();
}

void TestPanelServices::requestBodies()
{
    // One scripted answer stays in force until it is replaced, so this one serves all seven calls
    // below.
    m_server->reply({{"data", true}});
    // The setting passed as std::nullopt is left out of the body altogether, and the bool travels
    // as a number: false becomes 0, giving {"remind_expire":0}.
    runTask(SettingsService().updateNotification(false, std::nullopt));
    runTask(SettingsService().updateAutoRenewal(true));
    runTask(OrderService().createOrder(3, QStringLiteral("year_price"), std::nullopt));
    // Differs from the call above only in the coupon: std::nullopt omits coupon_code, while an
    // empty string is still sent as "". Mixing the two up would change the request.
    runTask(OrderService().createOrder(3, QStringLiteral("year_price"), QString()));
    runTask(OrderService().checkoutOrder(QStringLiteral("T1"), 2));
    runTask(AuthService().sendVerificationCode(QStringLiteral("a@b.c")));
    runTask(InviteService().transfer(150));

    // The requests are recorded in the order of the calls above, so adding or moving a call shifts
    // the indexes below.
    const QList<RecordedRequest> &sent = m_server->requests;
    QCOMPARE(sent.size(), 7);
    QCOMPARE(sent[0].path, QStringLiteral("/user/update"));
    QVERIFY(sent[0].json() == Json::parse(R"({"remind_expire":0})"));
    QVERIFY(sent[1].json() == Json::parse(R"({"auto_renewal":1})"));
    QCOMPARE(sent[2].path, QStringLiteral("/user/order/save"));
    QVERIFY(sent[2].json() == Json::parse(R"({"plan_id":3,"period":"year_price"})"));
    QVERIFY(sent[3].json() ==
            Json::parse(R"({"plan_id":3,"period":"year_price","coupon_code":""})"));
    QVERIFY(sent[4].json() == Json::parse(R"({"trade_no":"T1","method":2})"));
    QCOMPARE(sent[5].path, QStringLiteral("/passport/comm/sendEmailVerify"));
    // The caller gives only the address; the service itself adds isforget with the value 1.
    QVERIFY(sent[5].json() == Json::parse(R"({"email":"a@b.c","isforget":1})"));
    QCOMPARE(sent[6].path, QStringLiteral("/user/transfer"));
    // The amount goes out as given, 150 in and 150 sent, without any scaling.
    QVERIFY(sent[6].json() == Json::parse(R"({"transfer_amount":150})"));
    for (const RecordedRequest &request : sent)
        QCOMPARE(request.method, QByteArray("POST"));
}

void TestPanelServices::queriesCarryCacheBreakers()
{
    m_server->setHandler([](const RecordedRequest &request) {
        // The order detail needs an order object, so the answer depends on the path. Its status is
        // the text "1", which must still arrive as the number 1.
        if (request.path == QStringLiteral("/user/order/detail"))
            return ScriptedReply::json({{"data", {{"trade_no", "T9"}, {"status", "1"}}}});
        // An empty object is enough for getSubscribe(); a "data" that is no object would make it
        // throw.
        return ScriptedReply::json({{"data", Json::object()}});
    });
    // Taken before the call, so a time stamp made during the call cannot be smaller. A missing ts
    // would read as 0 and fail the comparison.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    runTask(SubscribeService().getSubscribe());
    // The blank and the ampersand test the escaping: an unescaped & would end the value at "T 9"
    // and start another parameter named x.
    const OrderDetail detail = runTask(OrderService().fetchOrderDetail(QStringLiteral("T 9&x")));
    QCOMPARE(detail.status, 1);
    const auto &sent = m_server->requests;
    QCOMPARE(sent[0].path, QStringLiteral("/user/getSubscribe"));
    QVERIFY(sent[0].query.queryItemValue(QStringLiteral("ts")).toLongLong() >= before);
    // FullyDecoded is needed because the default decoding of QUrlQuery may leave an escaped & as
    // %26, which would not equal the original text.
    QCOMPARE(sent[1].query.queryItemValue(QStringLiteral("trade_no"), QUrl::FullyDecoded),
             QStringLiteral("T 9&x"));
    QVERIFY(sent[1].query.hasQueryItem(QStringLiteral("ts")));
}

void TestPanelServices::ordersListInBothForms()
{
    // One status is a number and the other a text, so both spellings have to be readable within
    // one list.
    const Json orders =
        Json::parse(R"([{"trade_no":"A","status":3},{"trade_no":"B","status":"0"}])");
    m_server->reply({{"data", orders}});
    const auto plain = runTask(OrderService().fetchOrders());
    // The paged form puts the same list one level deeper, beside a total. Both forms must give
    // equal orders.
    m_server->reply({{"data", {{"data", orders}, {"total", 2}}}});
    const auto paged = runTask(OrderService().fetchOrders());
    QCOMPARE(plain.size(), size_t(2));
    QVERIFY(plain == paged);
    // A "data" that holds no list in either form gives an empty list here, not an error.
    m_server->reply({{"data", "nothing"}});
    QVERIFY(runTask(OrderService().fetchOrders()).empty());
}

void TestPanelServices::brokenRepliesBecomeTheirErrors()
{
    // The same text reply goes to each service in turn, and they differ in what they make of it:
    // four calls throw, the two configurations and the invite overview fall back to their empty
    // values, and the deposit order accepts it.
    m_server->reply({{"data", "not an object"}});
    QCOMPARE(raised<PanelHttpException>([] { runTask(AuthService().getUserInfo()); }),
             QStringLiteral("Invalid user info"));
    // The formatted text of a format or state error carries a prefix, "FormatException: " or "Bad
    // state: ", while the HTTP exception above shows its message alone.
    QCOMPARE(raised<PanelFormatError>([] { runTask(SubscribeService().getSubscribe()); }),
             QStringLiteral("FormatException: 无法解析订阅数据"));
    QCOMPARE(raised<PanelStateError>([] { runTask(PlanService().fetchPlanById(1)); }),
             QStringLiteral("Bad state: Invalid plan response"));
    QCOMPARE(raised<PanelStateError>([] { runTask(TicketService().fetchTicketDetail(1)); }),
             QStringLiteral("Bad state: Invalid ticket"));
    QVERIFY(runTask(ConfigService().fetchSystemConfig()) == SystemConfig{});
    QVERIFY(runTask(ConfigService().fetchUserConfig()) == Json::object());
    QVERIFY(runTask(InviteService().fetchOverview()) == InviteOverview{});
    // A text "data" is the trade number of a top-up; anything else is no order.
    QCOMPARE(runTask(OrderService().createDepositOrder(100)), QStringLiteral("not an object"));
    // With true instead of a text there is no trade number to return, so the same call now fails.
    m_server->reply({{"data", true}});
    QCOMPARE(raised<PanelStateError>([] { runTask(OrderService().createDepositOrder(100)); }),
             QStringLiteral("Bad state: 创建充值订单失败"));
    // The error comes from the reply, so the request was sent all the same: a top-up is an order
    // with plan 0, the period "deposit" and the amount unchanged.
    QVERIFY(m_server->requests.last().json() ==
            Json::parse(R"({"plan_id":0,"period":"deposit","deposit_amount":100})"));

    // The panel's own message wins over "Invalid user info".
    m_server->reply({{"message", " 账号已被封禁 "}});
    // The blanks around the panel's message are trimmed before it is shown.
    QCOMPARE(raised<PanelHttpException>([] { runTask(AuthService().getUserInfo()); }),
             QStringLiteral("账号已被封禁"));

    // An order detail comes from the body itself when "data" is no object; an empty
    // reply is a state error.
    m_server->reply({{"trade_no", "T7"}, {"total_amount", 100}});
    QCOMPARE(runTask(OrderService().fetchOrderDetail(QStringLiteral("T7"))).totalAmount, 100);
    m_server->setHandler([](const RecordedRequest &) { return ScriptedReply::text(QByteArray()); });
    QCOMPARE(raised<PanelStateError>(
                 [] { runTask(OrderService().fetchOrderDetail(QStringLiteral("T7"))); }),
             QStringLiteral("Bad state: Empty order detail"));
}

void TestPanelServices::checkedChangesReadTheEnvelope()
{
    // The plain text "ok" is no JSON object. A password change cannot confirm success from it and
    // throws, while createInviteCode() below lets it pass; an exception there would fail the test.
    m_server->setHandler([](const RecordedRequest &) { return ScriptedReply::text("ok"); });
    QCOMPARE(raised<ApiBusinessException>([] {
                 runTask(
                     SettingsService().changePassword(QStringLiteral("a"), QStringLiteral("b")));
             }),
             QStringLiteral("服务器响应格式异常"));
    // Creating an invite code checks only object replies.
    runTask(InviteService().createInviteCode());

    // A non-zero code without a message gives the fallback text with the code in brackets, here 1.
    m_server->reply({{"code", 1}});
    QCOMPARE(raised<ApiBusinessException>([] {
                 runTask(TicketService().createTicket(1, QStringLiteral("m"), QStringLiteral("s")));
             }),
             QStringLiteral("请求失败 (1)"));
    // Now the reply is an object, so createInviteCode() does check its code.
    QCOMPARE(raised<ApiBusinessException>([] { runTask(InviteService().createInviteCode()); }),
             QStringLiteral("请求失败 (1)"));
    // Code 0 counts as success. The value stands beside "data", not inside it, and 500 must be
    // read from there.
    m_server->reply({{"code", 0}, {"data", true}, {"type", 1}, {"value", 500}});
    QCOMPARE(runTask(SettingsService().redeemGiftCard(QStringLiteral("G"))).value, 500);
    QCOMPARE(m_server->requests.last().json()["giftcard"].get<std::string>(), std::string("G"));
}

// The flag tells whether the reply carried data: a missing or null "data" gives false, and
// anything else gives true.
void TestPanelServices::replyTicketFlag()
{
    m_server->reply({{"message", "ok"}});
    QVERIFY(!runTask(TicketService().replyTicket(1, QStringLiteral("hi"))));
    m_server->reply({{"data", nullptr}});
    QVERIFY(!runTask(TicketService().replyTicket(1, QStringLiteral("hi"))));
    // A "data" of false is still a value and not null, so the flag is true. Testing its truth
    // instead of its presence would break this.
    m_server->reply({{"data", false}});
    QVERIFY(runTask(TicketService().replyTicket(1, QStringLiteral("hi"))));
    // A reply that is no JSON object also gives true.
    m_server->setHandler([](const RecordedRequest &) { return ScriptedReply::text("done"); });
    QVERIFY(runTask(TicketService().replyTicket(1, QStringLiteral("hi"))));
    QVERIFY(m_server->requests.last().json() == Json::parse(R"({"id":1,"message":"hi"})"));
}

void TestPanelServices::plansAreFilteredAndListsAreStrict()
{
    // Plan 2 is dropped for "show":0. Plan 4 has neither field: without "show" it stays, and
    // without "sort" it comes before 3 (sort 2) and 1 (sort 5), so the order is 4, 3, 1.
    m_server->reply(Json::parse(R"({"data":[{"id":1,"sort":5},{"id":2,"sort":1,"show":0},
        {"id":3,"sort":2,"show":1},{"id":4}]})"));
    const std::vector<Plan> plans = runTask(PlanService().fetchPlans());
    QCOMPARE(plans.size(), size_t(3));
    QCOMPARE(plans[0].id, 4);
    QCOMPARE(plans[1].id, 3);
    QCOMPARE(plans[2].id, 1);

    // One entry that is no object fails the whole list rather than being skipped, for plans and
    // for tickets alike.
    m_server->reply(Json::parse(R"({"data":[{"id":1},"two"]})"));
    QVERIFY_THROWS_EXCEPTION(PanelFormatError, runTask(PlanService().fetchPlans()));
    QVERIFY_THROWS_EXCEPTION(PanelFormatError, runTask(TicketService().fetchTickets()));
}

void TestPanelServices::loginWithoutTokenFails()
{
    // An earlier token is planted directly in the secure store, to show that a failed login leaves
    // it neither stored nor used.
    m_env->secure->put(QString::fromUtf8(PanelStorage::kTokenKey), QStringLiteral("earlier"));
    // The envelope is fine and "data" is an object, but it has no auth_data, the field the login
    // takes its token from.
    m_server->reply({{"data", {{"is_admin", 0}}}});
    QCOMPARE(raised<ApiBusinessException>([] {
                 runTask(AuthService().signIn({QStringLiteral("a@b.c"), QStringLiteral("pw1234")},
                                              true));
             }),
             QStringLiteral("登录失败：服务器未返回登录令牌"));
    QVERIFY(m_env->secure->secrets().empty());
    QCOMPARE(runTask(PanelStorage::instance().getEmail()), std::optional<QString>());
    // Only the login went out: no user fetch with a stale token.
    QCOMPARE(m_server->requests.size(), 1);

    // With an error code the panel's message is reported, not the missing token, although this
    // reply has no token either.
    m_server->reply({{"code", 1}, {"message", "账号未激活"}});
    QCOMPARE(raised<ApiBusinessException>([] {
                 runTask(AuthService().signIn({QStringLiteral("a@b.c"), QStringLiteral("pw1234")},
                                              true));
             }),
             QStringLiteral("账号未激活"));
}

void TestPanelServices::credentialsWaitForTheUser()
{
    // The token arrives, but the user fetch fails: nothing of the login is remembered.
    m_server->setHandler([](const RecordedRequest &request) {
        // Login succeeds and each other path answers 500, so signIn() fails only after it has the
        // token. E-mail and password must therefore be saved after the user fetch.
        if (request.path == QStringLiteral("/passport/auth/login"))
            return ScriptedReply::json({{"data", {{"auth_data", "fresh"}}}});
        return ScriptedReply::json({{"message", "服务器繁忙"}}, 500);
    });
    // Any exception will do, since this test is about what is stored afterwards and not about the
    // kind of error.
    QVERIFY_THROWS_EXCEPTION(
        std::exception,
        runTask(AuthService().signIn({QStringLiteral("a@b.c"), QStringLiteral("pw1234")}, true)));
    QCOMPARE(runTask(PanelStorage::instance().getEmail()), std::optional<QString>());
    QCOMPARE(runTask(PanelStorage::instance().getPassword()), std::optional<QString>());

    // The same login with a working user fetch stores both values, which shows that the failed
    // fetch was what kept them out before.
    m_server->setHandler([](const RecordedRequest &request) {
        if (request.path == QStringLiteral("/passport/auth/login"))
            return ScriptedReply::json({{"data", {{"auth_data", "fresh"}}}});
        return ScriptedReply::json({{"data", {{"email", "a@b.c"}}}});
    });
    runTask(AuthService().signIn({QStringLiteral("a@b.c"), QStringLiteral("pw1234")}, true));
    QCOMPARE(runTask(PanelStorage::instance().getEmail()), std::optional(QStringLiteral("a@b.c")));
    QCOMPARE(runTask(PanelStorage::instance().getPassword()),
             std::optional(QStringLiteral("pw1234")));
}

void TestPanelServices::registrationStoresTokenAndEmail()
{
    m_server->setHandler([](const RecordedRequest &request) {
        // The reply holds two tokens, and only auth_data is the one to log in with; "token" is a
        // decoy here.
        if (request.path == QStringLiteral("/passport/auth/register"))
            return ScriptedReply::json({{"data", {{"token", "sub"}, {"auth_data", "new-auth"}}}});
        // The user is given only for a header that is exactly "new-auth". Sending "sub", adding a
        // prefix, or fetching the user before the new token is in place would get the 403 below.
        if (request.header("Authorization") == "new-auth")
            return ScriptedReply::json({{"data", {{"email", "new@b.c"}}}});
        return ScriptedReply::json({{"message", "未登录"}}, 403);
    });
    // The blanks around the address must be gone from the request, and the empty invite code is
    // sent as "" rather than left out.
    const User user =
        runTask(AuthService().signUp({QStringLiteral(" new@b.c "), QStringLiteral("pw123456"),
                                      QStringLiteral("pw123456"), QString()}));
    QCOMPARE(user.email, QStringLiteral("new@b.c"));
    QVERIFY(m_server->requests[0].json() == Json::parse(R"({"email":"new@b.c","password":"pw123456",
        "password_confirmation":"pw123456","invite_code":""})"));
    QCOMPARE(runTask(PanelStorage::instance().getToken()),
             std::optional(QStringLiteral("new-auth")));
    QCOMPARE(runTask(PanelStorage::instance().getEmail()),
             std::optional(QStringLiteral("new@b.c")));
    // Registration remembers the address but not the password, unlike the sign-in above that was
    // passed true.
    QCOMPARE(runTask(PanelStorage::instance().getPassword()), std::optional<QString>());
}

// The guiless main runs the tests under a QCoreApplication, so no display is needed. The moc
// include after it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPanelServices)
#include "tst_panel_services.moc"
