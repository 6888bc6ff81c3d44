// The reading rules of the panel records and the records' own readers and helpers.
#include "gtest_qt_print.h"
#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/models/invite_overview.h"
#include "ostrel_panel/models/login_request.h"
#include "ostrel_panel/models/order_detail.h"
#include "ostrel_panel/models/payment_method.h"
#include "ostrel_panel/models/redeem_gift_card_result.h"
#include "ostrel_panel/models/register_request.h"
#include "ostrel_panel/models/server_node.h"
#include "ostrel_panel/models/subscribe_data.h"
#include "ostrel_panel/models/system_config.h"
#include "ostrel_panel/models/ticket.h"
#include "ostrel_panel/models/traffic_log.h"
#include "ostrel_panel/models/user.h"
#include "ostrel_panel/services/login_token.h"
#include "ostrel_panel/utils/panel_json.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Malformed text throws here, so a slip in a test's JSON is not taken for a refusal by the reader
// under test.
Json object(const char *text)
{
    return Json::parse(text);
}

// ---- reading rules -------------------------------------------------------------------

struct IntCase {
    const char *value; // JSON text of the value under "k"; nullptr: key absent
    // Compared only when strictFails is false; the rows that expect an exception put nullopt here.
    std::optional<qint64> strict;
    bool strictFails;
    // The lenient reader has no failure column because it must not throw: what it cannot read
    // becomes nullopt.
    std::optional<qint64> lenient;
};

class IntReadings : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntReadings, StrictAndLenient)
{
    const IntCase &c = GetParam();
    // Starts as an empty object, so a row with a null pointer tests a missing key and the row
    // "null" tests a key that holds null.
    Json json = Json::object();
    if (c.value)
        json["k"] = Json::parse(c.value);
    if (c.strictFails)
        EXPECT_THROW(PanelJson::readInt(json, "k"), PanelFormatError) << c.value;
    else
        EXPECT_EQ(PanelJson::readInt(json, "k"), c.strict) << (c.value ? c.value : "absent");
    EXPECT_EQ(PanelJson::readLenientInt(json, "k"), c.lenient) << (c.value ? c.value : "absent");
}

// Fractions are cut towards zero, so 3.7 gives 3 and -3.7 gives -3. Only the lenient reader takes
// whole numbers written as text, with blanks around them allowed, but not "4.2". The value 1e300
// does not fit 64 bits: it is an error for the strict reader and nullopt for the lenient one, not
// a wrapped number.
INSTANTIATE_TEST_SUITE_P(Table, IntReadings,
                         ::testing::Values(IntCase{nullptr, std::nullopt, false, std::nullopt},
                                           IntCase{"null", std::nullopt, false, std::nullopt},
                                           IntCase{"3", 3, false, 3}, IntCase{"3.7", 3, false, 3},
                                           IntCase{"-3.7", -3, false, -3},
                                           IntCase{"\"3\"", std::nullopt, true, 3},
                                           IntCase{"\" 42 \"", std::nullopt, true, 42},
                                           IntCase{"\"-7\"", std::nullopt, true, -7},
                                           IntCase{"\"4.2\"", std::nullopt, true, std::nullopt},
                                           IntCase{"\"abc\"", std::nullopt, true, std::nullopt},
                                           IntCase{"true", std::nullopt, true, std::nullopt},
                                           IntCase{"[1]", std::nullopt, true, std::nullopt},
                                           IntCase{"1e300", std::nullopt, true, std::nullopt}));

TEST(ReadingRules, TextTextFormAndFlag)
{
    // One value of each JSON kind, so the same key can be put to several readers and their
    // differences show.
    const Json json = object(R"({"s":"x","n":1.5,"b":true,"l":[1,"a"],"z":null,"i":2})");
    EXPECT_EQ(PanelJson::readText(json, "s"), std::optional(QStringLiteral("x")));
    EXPECT_EQ(PanelJson::readText(json, "z"), std::nullopt);
    // The third argument stands in for a missing key.
    EXPECT_EQ(PanelJson::readText(json, "absent", QStringLiteral("d")), QStringLiteral("d"));
    // The plain text reader refuses a number, while the text-form reader below turns the same 1.5
    // into "1.5".
    EXPECT_THROW(PanelJson::readText(json, "n"), PanelFormatError);
    EXPECT_EQ(PanelJson::readTextForm(json, "n"), std::optional(QStringLiteral("1.5")));
    EXPECT_EQ(PanelJson::readTextForm(json, "b"), std::optional(QStringLiteral("true")));
    EXPECT_EQ(PanelJson::readTextForm(json, "s"), std::optional(QStringLiteral("x")));
    EXPECT_EQ(PanelJson::readTextForm(json, "z"), std::nullopt);
    EXPECT_TRUE(PanelJson::readFlag(json, "b"));
    // The number 2 is not a set flag: the rule is equality with 1, not being different from zero.
    EXPECT_FALSE(PanelJson::readFlag(json, "i"));
    EXPECT_FALSE(PanelJson::readFlag(json, "s"));
    EXPECT_TRUE(PanelJson::readFlag(object(R"({"f":1})"), "f"));
    EXPECT_TRUE(PanelJson::readFlag(object(R"({"f":1.0})"), "f"));
    // The text "1" does not set a flag here, while a node's is_online accepts it.
    EXPECT_FALSE(PanelJson::readFlag(object(R"({"f":"1"})"), "f"));
}

// A field of megabytes (a ticket message, a node's name) is cut where it is read: every page
// that shows a record shows it cut.
TEST(ReadingRules, OutsideTextsAreCut)
{
    // 3.5 × 1024 × 1024 is 3670016, the count the cut text must name below. The letters are ASCII,
    // so bytes and characters agree.
    const std::string huge(std::size_t(3.5 * 1024 * 1024), 'm');
    const Json json = {{"s", huge}, {"message", huge}, {"name", huge}, {"tags", {huge}}};
    // Covers the two general readers and three record fields. The last entry uses a short name, so
    // that the tag is the only long text in its node.
    const QString texts[] = {
        *PanelJson::readText(json, "s"),
        *PanelJson::readTextForm(json, "s"),
        ticketMessageFromJson(json).message,
        serverNodeFromJson({{"id", 1}, {"name", huge}, {"tags", {huge}}}).name,
        serverNodeFromJson({{"id", 1}, {"name", "n"}, {"tags", {huge}}}).tags.value(0),
    };
    for (const QString &text : texts) {
        // The kept part is at most 65,536 characters; the extra 64 leave room for the note about
        // the cut.
        EXPECT_LE(text.size(), 65536 + 64);
        EXPECT_TRUE(text.startsWith(QStringLiteral("mmmm")));
        EXPECT_TRUE(text.contains(QStringLiteral("(cut: 3670016 characters in all)")));
    }
}

// ---- account records -----------------------------------------------------------------

TEST(UserRecord, ReadsARealisticReply)
{
    const User user = userFromJson(object(R"({
        "email":"demo@tavrix.local","transfer_enable":322122547200,"device_limit":null,
        "last_login_at":1714555800,"created_at":1700000000,"banned":0,"auto_renewal":0,
        "remind_expire":1,"remind_traffic":1,"expired_at":1716000000,"balance":500,
        "commission_balance":1280,"plan_id":2,"discount":null,"commission_rate":null,
        "telegram_id":null,"uuid":"6b761553","avatar_url":null})"));
    EXPECT_EQ(user.email, QStringLiteral("demo@tavrix.local"));
    EXPECT_EQ(user.balance, 500);
    EXPECT_EQ(user.autoRenewal, 0);
    EXPECT_EQ(user.remindExpire, 1);
    // The reply has no nickname key, which must stay distinguishable from a nickname that was
    // given.
    EXPECT_EQ(user.nickname, std::nullopt);
    // Without a nickname or a username, the name shown is the part of the e-mail address before
    // the @.
    EXPECT_EQ(user.displayName(), QStringLiteral("demo"));
}

TEST(UserRecord, StrictKinds)
{
    // A number with a fraction is cut to 12, but the same amount sent as text is an error: strict
    // reading allows for number forms, not for other kinds.
    EXPECT_EQ(userFromJson(object(R"({"balance":12.9})")).balance, 12);
    EXPECT_THROW(userFromJson(object(R"({"balance":"12"})")), PanelFormatError);
    // Keys kept by no field are checked too.
    EXPECT_THROW(userFromJson(object(R"({"plan_id":"2"})")), PanelFormatError);
    EXPECT_THROW(userFromJson(object(R"({"uuid":5})")), PanelFormatError);
    // A numeric telegram_id passes while a numeric uuid above does not, so the accepted kinds are
    // set for each key.
    EXPECT_NO_THROW(userFromJson(object(R"({"telegram_id":123456})")));
    // An empty array is refused too; it is not read as a user without fields.
    EXPECT_THROW(userFromJson(Json::array()), PanelFormatError);
}

TEST(UserRecord, DisplayName)
{
    User user;
    // Without an @ there is nothing to cut off, and the whole address is shown.
    user.email = QStringLiteral("no-at-sign");
    EXPECT_EQ(user.displayName(), QStringLiteral("no-at-sign"));
    user.username = QStringLiteral("uname");
    EXPECT_EQ(user.displayName(), QStringLiteral("uname"));
    // A nickname that is present wins over the username even without any characters. The choice
    // goes by whether the value is there, not by what it holds.
    user.nickname = QString();
    EXPECT_EQ(user.displayName(), QString());
}

TEST(SubscribeDataRecord, ReadsPlanAndKeepsUrlOutOfItsText)
{
    const SubscribeData data = subscribeDataFromJson(object(R"({
        "plan_id":2,"token":"abc","expired_at":1716000000,"u":1,"d":2,
        "transfer_enable":3221225472,"device_limit":null,"email":"a@b","uuid":"u","alive_ip":1,
        "subscribe_url":"http://127.0.0.1/sub/secret-token","reset_day":15,
        "plan":{"id":2,"name":"标准版","transfer_enable":300,"month_price":1990}})"));
    // ASSERT ends the test here; with EXPECT the next line would dereference an empty optional.
    ASSERT_TRUE(data.plan);
    EXPECT_EQ(data.plan->name, QStringLiteral("标准版"));
    EXPECT_EQ(data.resetDay, 15);
    EXPECT_EQ(data.subscribeUrl,
              std::optional(QStringLiteral("http://127.0.0.1/sub/secret-token")));
    // The address contains the subscription's secret. The field keeps it for use, but the printed
    // form, which may end up in a log, must leave it out.
    EXPECT_FALSE(data.toString().contains(QStringLiteral("secret-token")));
    // The plan must be an object. A name in its place is an error and is not read as a missing
    // plan.
    EXPECT_THROW(subscribeDataFromJson(object(R"({"plan":"standard"})")), PanelFormatError);
    EXPECT_THROW(subscribeDataFromJson(object(R"({"alive_ip":"1"})")), PanelFormatError);
}

TEST(SystemConfigRecord, WhitelistAndRawData)
{
    const Json data = object(R"({"email_whitelist_suffix":"a.com,b.com","site_name":"S","x":1})");
    const SystemConfig config = systemConfigFromJson(data);
    // A comma-separated text is not split; it becomes a single entry with the comma still in it.
    EXPECT_EQ(config.emailWhitelistSuffix, QStringList{QStringLiteral("a.com,b.com")});
    EXPECT_EQ(config.siteName, std::optional(QStringLiteral("S")));
    // The raw reply is kept whole, including the key x that no field reads.
    EXPECT_TRUE(config.data == data);
    // Entries of a list are taken in text form, so the number 1 becomes "1".
    EXPECT_EQ(systemConfigFromJson(object(R"({"email_whitelist_suffix":["a.com",1]})"))
                  .emailWhitelistSuffix,
              (QStringList{QStringLiteral("a.com"), QStringLiteral("1")}));
    // Neither a list nor text, so the result is an empty whitelist and not an exception.
    EXPECT_TRUE(systemConfigFromJson(object(R"({"email_whitelist_suffix":0})"))
                    .emailWhitelistSuffix.isEmpty());
}

TEST(RequestRecords, JsonFormsAndHiddenSecrets)
{
    RegisterRequest request{QStringLiteral("a@b"), QStringLiteral("pw123456"),
                            QStringLiteral("pw123456"), std::nullopt};
    // A code that was not given leaves its key out. A code that is present is sent even when it
    // has no characters, as the next check shows.
    EXPECT_FALSE(toJson(request).contains("invite_code"));
    request.inviteCode = QString();
    EXPECT_EQ(toJson(request)["invite_code"], "");
    const LoginRequest login{QStringLiteral("a@b"), QStringLiteral("hunter22")};
    // The ordered JSON type keeps its members in a sequence, so this comparison also fixes the
    // order of the keys.
    EXPECT_TRUE(toJson(login) == object(R"({"email":"a@b","password":"hunter22"})"));
    EXPECT_FALSE(login.toString().contains(QStringLiteral("hunter22")));
}

struct TokenCase {
    const char *body;
    // An empty optional means that no token may be found in the body.
    std::optional<const char *> token;
};

class LoginToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LoginToken, Extraction)
{
    // The parser is also given bodies that are not objects, and must answer those with nothing
    // instead of throwing.
    const auto token = parseV2boardLoginToken(Json::parse(GetParam().body));
    if (GetParam().token)
        EXPECT_EQ(token, std::optional(QString::fromUtf8(*GetParam().token)));
    else
        EXPECT_EQ(token, std::nullopt);
}

// auth_data is preferred over token, and an empty auth_data falls back to token. If neither has
// content there is no token, and a data value that is itself text is not taken for one.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginToken,
    ::testing::Values(TokenCase{R"({"data":{"token":"t","auth_data":"a"}})", "a"},
                      TokenCase{R"({"data":{"token":"t","auth_data":""}})", "t"},
                      TokenCase{R"({"data":{"token":"","auth_data":null}})", std::nullopt},
                      TokenCase{R"({"data":"a-token"})", std::nullopt},
                      TokenCase{R"({"message":"no"})", std::nullopt},
                      TokenCase{R"([1])", std::nullopt}));

TEST(RedeemGiftCard, NumbersOnly)
{
    const auto result =
        redeemGiftCardResultFromJson(object(R"({"data":true,"type":1.9,"value":"5"})"));
    // The fraction of 1.9 is dropped. The text "5" is not a number, and here it gives nullopt
    // where the strict readers would throw.
    EXPECT_EQ(result.type, 1);
    EXPECT_EQ(result.value, std::nullopt);
}

// ---- commerce records ----------------------------------------------------------------

TEST(PlanRecord, DefaultsPricesAndFeatures)
{
    // The content field is JSON inside a JSON string, hence the escaped quotes; features() has to
    // parse it a second time.
    const Plan plan = planFromJson(object(R"({"id":2,"name":"标准版","transfer_enable":300,
        "month_price":1990,"year_price":19990,"reset_price":1000,
        "content":"[{\"feature\":\"全球节点\",\"support\":1},{\"feature\":\"专线\",\"support\":false,\"tags\":[\"x\"]}]"})"));
    // The reply has no show key, so this is the default: a plan counts as shown unless the panel
    // says otherwise.
    EXPECT_EQ(plan.show, 1);
    EXPECT_EQ(plan.transferDisplay(), QStringLiteral("300GB"));
    const auto prices = plan.prices();
    // The list has an entry for each of the seven price keys in a fixed order, although only three
    // prices were sent.
    ASSERT_EQ(prices.size(), 7u);
    EXPECT_EQ(prices[0].first, QStringLiteral("month_price"));
    EXPECT_EQ(prices[6].first, QStringLiteral("onetime_price"));
    EXPECT_EQ(plan.priceForCycle(BillingCycle::year), 19990);
    // A cycle without a price gives nullopt, which keeps it apart from a price of zero.
    EXPECT_EQ(plan.priceForCycle(BillingCycle::quarter), std::nullopt);
    const auto features = plan.features();
    ASSERT_EQ(features.size(), 2u);
    // The support flag is read from the number 1 in the first feature and from a boolean in the
    // second.
    EXPECT_TRUE(features[0].support);
    EXPECT_FALSE(features[1].support);
    EXPECT_EQ(billingCycleLabel(BillingCycle::halfYear), QStringLiteral("半年付"));
    EXPECT_EQ(billingCycleFromPriceKey(QStringLiteral("two_year_price")), BillingCycle::twoYear);
}

TEST(PlanRecord, BadContentStillLoads)
{
    // In turn: text that is not JSON, an object in place of a list, a list of numbers, two lists
    // with fields of the wrong kind, and content that is not text at all. The plan must load each
    // time, with no features.
    for (const char *content : {R"("not json")", R"("{\"a\":1}")", R"("[1,2]")",
                                R"("[{\"feature\":1}]")", R"("[{\"tags\":\"x\"}]")", "5"}) {
        const Json json = object((std::string(R"({"id":1,"content":)") + content + "}").c_str());
        EXPECT_TRUE(planFromJson(json).features().empty()) << content;
    }
    // A feature list nested 9,000 levels deep is refused, not a crash.
    Json deep = object(R"({"id":1})");
    // Set after parsing, so that the deep nesting reaches the second parse of the content and not
    // the test's own helper.
    deep["content"] = std::string(9000, '[') + std::string(9000, ']');
    EXPECT_TRUE(planFromJson(deep).features().empty());
    // The tolerance is for content alone; the other fields of a plan are still read strictly.
    EXPECT_THROW(planFromJson(object(R"({"show":"1"})")), PanelFormatError);
}

struct StatusCase {
    const char *value;
    // Zero is also what an unreadable status gives, so the value alone does not tell the two
    // apart.
    qint64 status;
};

class OrderStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(OrderStatus, ReadsAnyKind)
{
    const Json json = object((std::string(R"({"status":)") + GetParam().value + "}").c_str());
    EXPECT_EQ(orderListItemFromJson(json).status, GetParam().status) << GetParam().value;
}

// Numbers and numeric text both give 3, and 3.7 is cut to 3. Any other kind here gives 0 instead
// of an exception, so one odd status does not make the order unreadable.
INSTANTIATE_TEST_SUITE_P(Table, OrderStatus,
                         ::testing::Values(StatusCase{"3", 3}, StatusCase{"\"3\"", 3},
                                           StatusCase{"3.7", 3}, StatusCase{"\"x\"", 0},
                                           StatusCase{"true", 0}, StatusCase{"null", 0},
                                           StatusCase{"[3]", 0}));

TEST(OrderRecords, PeriodTextPlanAndDetail)
{
    OrderListItem order;
    order.period = QStringLiteral("reset_price");
    EXPECT_EQ(order.periodText(), QStringLiteral("重置流量包"));
    order.period = QStringLiteral("deposit");
    // A period without a label of its own is shown as it was sent, so a new kind of order still
    // has a text.
    EXPECT_EQ(order.periodText(), QStringLiteral("deposit"));

    const OrderDetail detail = orderDetailFromJson(object(R"({"trade_no":"T1","total_amount":391,
        "balance_amount":500,"refund_amount":null,"plan":{"id":1,"name":"入门版","transfer_enable":100}})"));
    EXPECT_EQ(detail.tradeNo, QStringLiteral("T1"));
    // Guards the dereference of the optional plan on the next line.
    ASSERT_TRUE(detail.plan);
    EXPECT_EQ(detail.plan->transferEnableDisplay(), QStringLiteral("100GB"));
    EXPECT_TRUE(detail.toString().startsWith(QStringLiteral("OrderDetail(tradeNo: T1")));
    // Even a null refund is accepted above, but an amount sent as text is not.
    EXPECT_THROW(orderDetailFromJson(object(R"({"refund_amount":"0"})")), PanelFormatError);
    EXPECT_THROW(orderListItemFromJson(object(R"({"plan":[1]})")), PanelFormatError);
}

TEST(PaymentMethodRecord, FeesAsGiven)
{
    const PaymentMethod method = paymentMethodFromJson(object(
        R"({"id":1,"name":"支付宝","payment":"AlipayF2F","icon":null,"handling_fee_fixed":1.5,"handling_fee_percent":2})"));
    EXPECT_EQ(method.handlingFeeFixed, 1.5);
    // The percentage is kept in text form, so the number 2 arrives as "2", while the fixed fee
    // stays a number.
    EXPECT_EQ(method.handlingFeePercent, std::optional(QStringLiteral("2")));
    EXPECT_THROW(paymentMethodFromJson(object(R"({"handling_fee_fixed":"1"})")), PanelFormatError);
    EXPECT_THROW(paymentMethodFromJson(object(R"({"url":1})")), PanelFormatError);
}

TEST(PaymentMethodRecord, FixedFeeKeepsTheNumberItWasSent)
{
    struct Case {
        const char *json;
        bool whole;
        const char *text;
    };
    for (const Case &c :
         {Case{R"({"handling_fee_fixed":100})", true, "100"},
          Case{R"({"handling_fee_fixed":-3})", true, "-3"},
          Case{R"({"handling_fee_fixed":100.0})", false, "100.0"},
          Case{R"({"handling_fee_fixed":1.5})", false, "1.5"},
          Case{R"({"handling_fee_fixed":9007199254740993})", true, "9007199254740993"}}) {
        // Adds the row's JSON to a failure message, since the checks in this loop share the same
        // lines.
        SCOPED_TRACE(c.json);
        const auto fee = paymentMethodFromJson(object(c.json)).handlingFeeFixed;
        // Stops before the arrows below would dereference a fee that is missing.
        ASSERT_TRUE(fee.has_value());
        EXPECT_EQ(fee->isWhole(), c.whole);
        EXPECT_EQ(fee->toString(), QString::fromLatin1(c.text));
        EXPECT_TRUE(paymentMethodFromJson(object(c.json))
                        .toString()
                        .contains(QStringLiteral("handlingFeeFixed: ") + c.text));
    }
    // Whole numbers beyond a double's precision stay exact.
    EXPECT_EQ(paymentMethodFromJson(object(R"({"handling_fee_fixed":9007199254740993})"))
                  .handlingFeeFixed->whole(),
              9007199254740993);
    EXPECT_EQ(paymentMethodFromJson(object(R"({})")).handlingFeeFixed, std::nullopt);
}

// ---- support records -----------------------------------------------------------------

TEST(InviteOverviewRecord, StatIsPaddedAndCut)
{
    // The stat list is read by position, with the pending commission third and the balance fifth.
    // Positions that were not sent count as 0.
    const InviteOverview three = inviteOverviewFromJson(object(R"({"stat":[1,2,3]})"));
    EXPECT_EQ(three.pendingCommission, 3);
    EXPECT_EQ(three.commissionRate, 0);
    EXPECT_EQ(three.commissionBalance, 0);
    // Entries after the fifth are ignored, and the fifth, 5.9, is cut to 5.
    const InviteOverview seven = inviteOverviewFromJson(object(R"({"stat":[1,2,3,4,5.9,6,7]})"));
    EXPECT_EQ(seven.commissionBalance, 5);
    // A null entry counts as 0 and still takes up its place, so the values after it do not move
    // forward.
    EXPECT_EQ(inviteOverviewFromJson(object(R"({"stat":[null,2]})")).inviteCount, 0);
    EXPECT_EQ(inviteOverviewFromJson(object(R"({"stat":"1,2"})")).totalCommission, 0);
    // Text inside the list is an error, while text in place of the whole list, as just above,
    // reads as zeros.
    EXPECT_THROW(inviteOverviewFromJson(object(R"({"stat":[1,"2"]})")), PanelFormatError);
    EXPECT_THROW(inviteOverviewFromJson(object(R"({"codes":{}})")), PanelFormatError);
    // The numbers of an invite code are read leniently: " 12 " becomes 12, and the status "x" does
    // not make the record fail.
    const InviteOverview codes = inviteOverviewFromJson(
        object(R"({"codes":[{"id":"1","code":"DEMO","pv":" 12 ","status":"x"}]})"));
    ASSERT_EQ(codes.codes.size(), 1u);
    EXPECT_EQ(codes.codes[0].pv, 12);
    // The code itself has to be text, and each entry an object; neither is converted.
    EXPECT_THROW(inviteOverviewFromJson(object(R"({"codes":[{"code":5}]})")), PanelFormatError);
    EXPECT_THROW(inviteOverviewFromJson(object(R"({"codes":[5]})")), PanelFormatError);
}

TEST(ServerNodeRecord, TagsRateAndOnline)
{
    const ServerNode node = serverNodeFromJson(object(R"({"tags":"HK, IEPL ,,  x","group_id":[1,2],
        "rate":"1.5","id":"7","route_id":5,"name":"香港 01","host":"127.0.0.1","port":"21001",
        "networkSettings":{"path":"/"},"is_online":"1","last_check_at":"1700000000"})"));
    // Text tags are split at the commas and trimmed, but an empty piece between two commas is
    // kept, so "HK, IEPL ,,  x" gives four tags.
    EXPECT_EQ(node.tags, (QStringList{QStringLiteral("HK"), QStringLiteral("IEPL"), QString(),
                                      QStringLiteral("x")}));
    EXPECT_DOUBLE_EQ(node.rate, 1.5);
    EXPECT_TRUE(node.isOnline);
    EXPECT_EQ(node.lastCheckAt, 1700000000);
    // Numbers in a tag list are turned into text instead of being refused.
    EXPECT_EQ(serverNodeFromJson(object(R"({"tags":[1,2]})")).tags,
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The lenient reading of numbers does not extend to the host, which must be text.
    EXPECT_THROW(serverNodeFromJson(object(R"({"host":1})")), PanelFormatError);

    // A number is cut before it is compared with 1, so 1.2 still counts as online, and the text
    // "1" does too.
    for (const char *online : {"true", "1", "\"1\"", "1.2"})
        EXPECT_TRUE(
            serverNodeFromJson(object((std::string(R"({"is_online":)") + online + "}").c_str()))
                .isOnline)
            << online;
    // The number 2 is offline, so anything other than 1 is not simply taken as true; null and
    // unknown words are offline as well.
    for (const char *offline : {"0", "2", "false", "\"yes\"", "null"})
        EXPECT_FALSE(
            serverNodeFromJson(object((std::string(R"({"is_online":)") + offline + "}").c_str()))
                .isOnline)
            << offline;
    // An unreadable rate falls back to 1.0, as does a missing one. Falling back to 0 would present
    // the node's traffic as free.
    for (const char *rate : {"true", "\"fast\"", "null", "[2]"})
        EXPECT_DOUBLE_EQ(
            serverNodeFromJson(object((std::string(R"({"rate":)") + rate + "}").c_str())).rate, 1.0)
            << rate;
    EXPECT_DOUBLE_EQ(serverNodeFromJson(object(R"({})")).rate, 1.0);
}

TEST(TicketRecords, MessagesAndKinds)
{
    // The messages of a ticket come under the key message, and is_me is sent once as a number and
    // once as a boolean; both must be understood.
    const Ticket ticket = ticketFromJson(object(R"({"id":1,"user_id":1,"subject":"慢","level":1,
        "status":0,"reply_status":1,"created_at":1,"updated_at":2,"message":[
        {"id":1,"user_id":1,"ticket_id":1,"message":"你好","created_at":1,"updated_at":1,"is_me":1},
        {"id":2,"user_id":0,"ticket_id":1,"message":"已处理","created_at":2,"updated_at":2,"is_me":false}]})"));
    ASSERT_EQ(ticket.messages.size(), 2u);
    EXPECT_TRUE(ticket.messages[0].isMe);
    EXPECT_FALSE(ticket.messages[1].isMe);
    // Text under the same key is not a conversation, so the list stays empty. A list with an entry
    // that is not an object is an error.
    EXPECT_TRUE(ticketFromJson(object(R"({"message":"text"})")).messages.empty());
    EXPECT_THROW(ticketFromJson(object(R"({"message":[1]})")), PanelFormatError);
    EXPECT_THROW(ticketFromJson(object(R"({"reply_status":"1"})")), PanelFormatError);
}

TEST(TrafficLogRecord, RateAsTextForm)
{
    const TrafficLog log =
        trafficLogFromJson(object(R"({"u":1,"d":2,"record_at":3,"server_rate":1.5,"user_id":1})"));
    // The rate is kept in text form, so it can be shown as the panel sent it, without rounding.
    EXPECT_EQ(log.serverRate, std::optional(QStringLiteral("1.5")));
    // The text form is for the rate alone; the user's number is still read strictly.
    EXPECT_THROW(trafficLogFromJson(object(R"({"user_id":"1"})")), PanelFormatError);
}

} // namespace
