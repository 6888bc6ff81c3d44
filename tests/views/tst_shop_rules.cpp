// The arithmetic and texts of the shop, purchase and order pages.
#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/api/panel_api_error.h"
#include "views/shop/order_rules.h"
#include "views/shop/shop_rules.h"

#include <QDateTime>
#include <QtTest>

#include <nlohmann/json.hpp>

// Checks the money, coupon, fee, link and status rules directly, with no panel or page involved.
// Most tests are tables: a _data slot fills rows of input and expected output, and the slot of the
// same name fetches them and compares. These declarations let whole plans, orders and payment
// methods travel through such a table. Amounts are integer cents until they are turned into text,
// and panel replies are written as raw JSON and parsed in the test body.
Q_DECLARE_METATYPE(Plan)
Q_DECLARE_METATYPE(OrderDetail)
Q_DECLARE_METATYPE(PaymentMethod)

using Json = nlohmann::ordered_json;
using ShopRules::PlansQuery;

namespace {

// Builds a plan holding just the given prices, in cents; the others stay absent.
Plan plan(std::initializer_list<std::pair<const char *, qint64>> prices)
{
    Plan p;
    p.id = 1;
    p.name = QStringLiteral("标准版");
    for (const auto &[key, price] : prices) {
        const QString k = QString::fromLatin1(key);
        // A key outside the five named here falls through to resetPrice. A misspelt key, or
        // "three_year_price", would set the reset price without a word, so extend the chain before
        // using a new one.
        std::optional<qint64> *field = k == "month_price"       ? &p.monthPrice
                                       : k == "quarter_price"   ? &p.quarterPrice
                                       : k == "half_year_price" ? &p.halfYearPrice
                                       : k == "year_price"      ? &p.yearPrice
                                       : k == "onetime_price"   ? &p.onetimePrice
                                                                : &p.resetPrice;
        *field = price;
    }
    return p;
}

// The offer text of a plan under a filter: "¥10.00 / 月付", or "-" for no card.
QString offer(const Plan &p, PlansQuery query)
{
    // A plan can miss out in two ways, by failing the filter or by having no price to offer. Both
    // read "-", as neither yields a card.
    if (!ShopRules::matches(p, query))
        return QStringLiteral("-");
    const auto choice = ShopRules::choiceForPlan(p, query);
    if (!choice)
        return QStringLiteral("-");
    return ShopRules::yuanText(choice->price) + QStringLiteral(" / ") +
           billingCycleLabel(choice->cycle);
}

// The discount of a coupon reply, or the text a page would show for its failure.
QString discountOrError(const Json &reply, qint64 price)
{
    // Puts both outcomes in one string, so a table row can expect either "200" or an error text.
    // Parsing happens in the caller, outside this try, so malformed JSON in a row isn't turned
    // into a text.
    try {
        return QString::number(ShopRules::couponDiscount(reply, price));
    } catch (...) {
        return formatPanelApiError(std::current_exception());
    }
}

// The amounts fit together: 1000 for the month, less 200 discount and 300 balance, leaves the 500
// in totalAmount. Tests that must tell the computed rest from the stored total change one of them.
OrderDetail pendingMonthly()
{
    OrderDetail order;
    order.tradeNo = QStringLiteral("T1");
    order.status = 0;
    order.period = QStringLiteral("month_price");
    order.totalAmount = 500;
    order.discountAmount = 200;
    order.balanceAmount = 300;
    OrderPlan plan;
    plan.name = QStringLiteral("标准版");
    plan.monthPrice = 1000;
    order.plan = plan;
    return order;
}

// The percentage is text and may be unparsable; the fixed fee is a number, whole or decimal.
// Either can be absent.
PaymentMethod method(qint64 id, std::optional<QString> percent, std::optional<PanelNumber> fixed)
{
    PaymentMethod m;
    m.id = id;
    m.name = QStringLiteral("支付宝");
    m.handlingFeePercent = std::move(percent);
    m.handlingFeeFixed = fixed;
    return m;
}

} // namespace

class TestShopRules : public QObject {
    Q_OBJECT

private slots:
    void yuanText_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("523") << qint64(523) << "¥5.23";
        QTest::newRow("zero") << qint64(0) << "¥0.00";
        QTest::newRow("1990") << qint64(1990) << "¥19.90";
        QTest::newRow("one cent") << qint64(1) << "¥0.01";
        // The minus comes after the currency sign. It can't be taken from the whole yuan, as -5 /
        // 100 is 0 and the sign would be lost.
        QTest::newRow("negative") << qint64(-5) << "¥-0.05";
        // The lowest qint64 has no positive counterpart, so simply negating it would overflow. All
        // the digits must survive too, which rules out going through a double.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "¥-92233720368547758.08";
    }
    void yuanText()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(ShopRules::yuanText(cents), text);
    }

    void offers_data()
    {
        // The plan comes first, then the offer expected under each of the three filters.
        QTest::addColumn<Plan>("plan");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("traffic");
        // A traffic reset is an extra to a plan, not a way to buy one.
        QTest::newRow("only a reset price") << plan({{"reset_price", 500}}) << "-"
                                            << "-"
                                            << "-";
        // A price of 0 counts as absent, not as free.
        QTest::newRow("every price absent or 0")
            << plan({{"month_price", 0}, {"onetime_price", 0}}) << "-"
            << "-"
            << "-";
        // The monthly price wins over the one-time price, and having it keeps the plan out of the
        // traffic filter.
        QTest::newRow("month and one-time")
            << plan({{"month_price", 1000}, {"onetime_price", 5000}}) << "¥10.00 / 月付"
            << "¥10.00 / 月付"
            << "-";
        // With no recurring price the plan counts as a traffic plan, and the period filter drops
        // it.
        QTest::newRow("only one-time") << plan({{"onetime_price", 5000}}) << "¥50.00 / 一次性"
                                       << "-"
                                       << "¥50.00 / 一次性";
        // The zero quarter is passed over, and the next price that can be charged is taken.
        QTest::newRow("quarter 0, half-year 3000")
            << plan({{"quarter_price", 0}, {"half_year_price", 3000}}) << "¥30.00 / 半年付"
            << "¥30.00 / 半年付"
            << "-";
        // A negative price is passed over just like 0.
        QTest::newRow("negative month, yearly")
            << plan({{"month_price", -100}, {"year_price", 9900}}) << "¥99.00 / 年付"
            << "¥99.00 / 年付"
            << "-";
    }
    void offers()
    {
        QFETCH(Plan, plan);
        QFETCH(QString, all);
        QFETCH(QString, period);
        QFETCH(QString, traffic);
        QCOMPARE(offer(plan, PlansQuery::all), all);
        QCOMPARE(offer(plan, PlansQuery::period), period);
        QCOMPARE(offer(plan, PlansQuery::traffic), traffic);
    }

    void cardsAndTiles()
    {
        QCOMPARE(ShopRules::cardWidth(599), 599.0);
        // From 600 on, two cards share the line: 2 x 294 plus a gap of 12 makes 600. One pixel
        // less gives a single card the full width.
        QCOMPARE(ShopRules::cardWidth(600), 294.0);
        QCOMPARE(ShopRules::tileColumns(300, 5), 2);
        // Two tiles of 145 and a gap of 10 fill the 300.
        QCOMPARE(ShopRules::tileWidth(300, 2), 145.0);
        QCOMPARE(ShopRules::tileColumns(100, 5), 1);
        // There are never more columns than tiles, however wide the page.
        QCOMPARE(ShopRules::tileColumns(2000, 3), 3);
        // With no tiles the answer is still 1, so a width can be divided by it.
        QCOMPARE(ShopRules::tileColumns(2000, 0), 1);
    }

    void periodOptions()
    {
        // The quarter at 0 yields no option, which leaves two of the three prices.
        const auto options = ShopRules::optionsFor(
            plan({{"reset_price", 800}, {"month_price", 1000}, {"quarter_price", 0}}));
        QCOMPARE(options.size(), size_t(2));
        QCOMPARE(options[0].label, QStringLiteral("每月"));
        QCOMPARE(options[1].label, QStringLiteral("重置流量"));
        QCOMPARE(ShopRules::perMonthText(options[0]), std::optional(QStringLiteral("¥10.00/月")));
        // A reset covers no span of months, so there is nothing to spread its price over.
        QCOMPARE(ShopRules::perMonthText(options[1]), std::nullopt);
        // 5990 over 12 months is about 499.17 cents, shown as ¥4.99.
        QCOMPARE(ShopRules::perMonthText({QStringLiteral("year_price"), {}, 5990}),
                 std::optional(QStringLiteral("¥4.99/月")));
        QCOMPARE(ShopRules::monthsForField(QStringLiteral("three_year_price")), 36);
        // Zero months marks a price that isn't tied to a period.
        QCOMPARE(ShopRules::monthsForField(QStringLiteral("onetime_price")), 0);
    }

    // Only a reply whose envelope says so makes a coupon valid.
    void coupons_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("result");
        // 10 % of 1999 is 199.9, which becomes 200 and not a truncated 199.
        QTest::newRow("percentage rounds half away from zero")
            << QByteArray("{\"data\":{\"type\":2,\"value\":10}}") << qint64(1999) << "200";
        // A fixed value is in yuan while the price is in cents: 100 means 10000, held at 1999 so
        // the order can't go below zero.
        QTest::newRow("fixed is held at the price")
            << QByteArray("{\"data\":{\"type\":1,\"value\":100}}") << qint64(1999) << "1999";
        QTest::newRow("fixed in yuan")
            << QByteArray("{\"data\":{\"type\":1,\"value\":5}}") << qint64(1999) << "500";
        QTest::newRow("decimal percentage")
            << QByteArray("{\"data\":{\"type\":2,\"value\":12.5}}") << qint64(1000) << "125";
        // A negative coupon gives no discount, so it can't raise the price.
        QTest::newRow("negative value")
            << QByteArray("{\"data\":{\"type\":1,\"value\":-5}}") << qint64(1000) << "0";
        // An unknown numeric type is worth nothing but is no error, unlike the type sent as text
        // in the last row.
        QTest::newRow("other type")
            << QByteArray("{\"data\":{\"type\":3,\"value\":5}}") << qint64(1000) << "0";
        QTest::newRow("no value") << QByteArray("{\"data\":{\"type\":1,\"value\":null}}")
                                  << qint64(1000) << "0";
        QTest::newRow("code 0 is success")
            << QByteArray("{\"code\":0,\"data\":{\"type\":1,\"value\":1}}") << qint64(1000)
            << "100";
        // The coupon in data is well formed, yet the envelope's code decides and its message is
        // what the user sees.
        QTest::newRow("refused by the envelope")
            << QByteArray(
                   "{\"code\":1,\"message\":\"优惠券已过期\",\"data\":{\"type\":1,\"value\":5}}")
            << qint64(1000) << "优惠券已过期";
        // Without a message the text is made from the code.
        QTest::newRow("refused without a message")
            << QByteArray("{\"code\":500,\"data\":null}") << qint64(1000) << "请求失败 (500)";
        // The envelope passes, but a bare true is no coupon, so it counts as a malformed reply and
        // not as a discount of 0.
        QTest::newRow("data not the coupon")
            << QByteArray("{\"data\":true}") << qint64(1000) << "服务器响应格式异常";
        QTest::newRow("no data") << QByteArray("{}") << qint64(1000) << "服务器响应格式异常";
        // Text isn't converted to a number, even when it holds a known type.
        QTest::newRow("type as text")
            << QByteArray("{\"data\":{\"type\":\"2\",\"value\":10}}") << qint64(1000)
            << "FormatException: Coupon type is not a number";
    }
    void coupons()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, price);
        QFETCH(QString, result);
        QCOMPARE(discountOrError(Json::parse(reply.toStdString()), price), result);
    }

    void tradeNumbers_data()
    {
        // An empty expected text stands for no trade number, as the test turns a missing one into
        // "".
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("tradeNo");
        QTest::newRow("text") << QByteArray("{\"data\":\"2024031512\"}") << "2024031512";
        QTest::newRow("map") << QByteArray("{\"data\":{\"trade_no\":\"T9\"}}") << "T9";
        QTest::newRow("boolean") << QByteArray("{\"data\":true}") << "";
        QTest::newRow("empty text") << QByteArray("{\"data\":\"\"}") << "";
        // Only text is taken as a trade number; a 5 isn't converted.
        QTest::newRow("number in map") << QByteArray("{\"data\":{\"trade_no\":5}}") << "";
        // Written as JSON null because parsing empty input would throw before the rule is reached.
        QTest::newRow("no body") << QByteArray("null") << "";
    }
    void tradeNumbers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, tradeNo);
        QCOMPARE(ShopRules::tradeNoFromReply(Json::parse(reply.toStdString())).value_or(QString()),
                 tradeNo);
    }

    void lostOrderIsFoundOnlyWhenItIsSurelyOurs()
    {
        // All candidates start from the same pending order, so each differs from a match in just
        // the fields set here.
        OrderListItem old = pendingMonthly();
        old.tradeNo = QStringLiteral("OLD");
        OrderListItem mine = pendingMonthly();
        mine.tradeNo = QStringLiteral("NEW");
        OrderListItem otherPeriod = mine;
        otherPeriod.tradeNo = QStringLiteral("YEAR");
        otherPeriod.period = QStringLiteral("year_price");
        const QStringList known{QStringLiteral("OLD")};
        const QString name = QStringLiteral("标准版");
        const QString month = QStringLiteral("month_price");
        // OLD is already known and YEAR has another period, which leaves exactly one candidate.
        QCOMPARE(ShopRules::newPendingOrder({old, mine, otherPeriod}, known, name, month),
                 std::optional(QStringLiteral("NEW")));
        QCOMPARE(ShopRules::newPendingOrder({old}, known, name, month), std::nullopt);
        // The plan name has to match as well.
        QCOMPARE(ShopRules::newPendingOrder({mine}, known, QStringLiteral("其他"), month),
                 std::nullopt);
        OrderListItem paid = mine;
        // An order that is no longer pending isn't taken, even when everything else fits.
        paid.status = 3;
        QCOMPARE(ShopRules::newPendingOrder({paid}, known, name, month), std::nullopt);
        // With two equal candidates there is no telling which is ours, so the answer is none
        // rather than a guess.
        OrderListItem twin = mine;
        twin.tradeNo = QStringLiteral("NEW2");
        QCOMPARE(ShopRules::newPendingOrder({mine, twin}, known, name, month), std::nullopt);
    }

    void fees_data()
    {
        QTest::addColumn<OrderDetail>("order");
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<qint64>("fee");
        QTest::addColumn<qint64>("payable");
        const auto percent = [](const char *text) {
            return std::optional(QString::fromUtf8(text));
        };
        // 1000 less 200 and 300 is 500. 2.5 % of that is 12.5, and with the fixed 10 the fee
        // rounds up from 22.5 to 23.
        QTest::newRow("2.5 % and 10 fixed on a base of 500")
            << pendingMonthly() << method(1, percent("2.5"), PanelNumber(qint64(10))) << qint64(23)
            << qint64(523);
        QTest::newRow("no percentage, no fixed fee")
            << pendingMonthly() << method(1, std::nullopt, std::nullopt) << qint64(0)
            << qint64(500);
        // A percentage that can't be read charges nothing instead of failing.
        QTest::newRow("percentage not a number")
            << pendingMonthly() << method(1, percent("abc"), std::nullopt) << qint64(0)
            << qint64(500);
        // The spaces around the 1 are ignored: 5 plus 10.5 is 15.5, rounded to 16.
        QTest::newRow("decimal fixed fee")
            << pendingMonthly() << method(1, percent(" 1 "), PanelNumber(10.5)) << qint64(16)
            << qint64(516);
        // 1000 less 5000 and 300 would be negative. The base stops at 0, so the percentage has
        // nothing to work on.
        OrderDetail generous = pendingMonthly();
        generous.discountAmount = 5000;
        QTest::newRow("discounts above the price")
            << generous << method(1, percent("10"), std::nullopt) << qint64(0) << qint64(0);
        // The total is set apart from the computed 500 to show which one counts. The fee is still
        // 10 % of 500, but a completed order pays its 777 with no fee on top.
        OrderDetail done = pendingMonthly();
        done.status = 3;
        done.totalAmount = 777;
        QTest::newRow("completed order pays its total")
            << done << method(1, percent("10"), std::nullopt) << qint64(50) << qint64(777);
        // The highest price less the lowest discount doesn't fit in a qint64, so the subtraction
        // must not wrap round before the result is capped.
        OrderDetail huge = pendingMonthly();
        huge.plan->monthPrice = std::numeric_limits<qint64>::max();
        huge.discountAmount = std::numeric_limits<qint64>::min();
        QTest::newRow("held at 2^30")
            << huge << method(1, std::nullopt, std::nullopt) << qint64(0) << qint64(1073741824);
    }
    void fees()
    {
        QFETCH(OrderDetail, order);
        QFETCH(PaymentMethod, method);
        QFETCH(qint64, fee);
        QFETCH(qint64, payable);
        QCOMPARE(OrderRules::feeAmount(order, {method}, method.id), fee);
        // Takes the expected fee, not the computed one, so a mistake in the fee doesn't also show
        // up as a wrong payable.
        QCOMPARE(OrderRules::finalPayable(order, fee), payable);
        // No method chosen, or below an id that isn't in the list, means no fee.
        QCOMPARE(OrderRules::feeAmount(order, {method}, std::nullopt), 0);
        QCOMPARE(OrderRules::feeAmount(order, {method}, method.id + 1), 0);
    }

    void priceOfThePeriod()
    {
        OrderDetail order = pendingMonthly();
        QCOMPARE(OrderRules::priceByPeriod(order), 1000);
        order.period = QStringLiteral("year_price"); // the plan has no yearly price
        // With no price for the period the result is 500, the order's own total. The same goes for
        // a period that is no plan price and for an order without a plan.
        QCOMPARE(OrderRules::priceByPeriod(order), 500);
        order.period = QStringLiteral("deposit");
        QCOMPARE(OrderRules::priceByPeriod(order), 500);
        order.plan.reset();
        order.period = QStringLiteral("month_price");
        QCOMPARE(OrderRules::priceByPeriod(order), 500);
    }

    void paymentLinks_data()
    {
        // An empty link means that the reply holds nothing to open.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("link");
        QTest::newRow("text") << QByteArray("{\"type\":1,\"data\":\"https://pay.example/a\"}")
                              << "https://pay.example/a";
        QTest::newRow("url") << QByteArray("{\"data\":{\"url\":\"http://127.0.0.1:9/pay\"}}")
                             << "http://127.0.0.1:9/pay";
        QTest::newRow("qr code") << QByteArray("{\"data\":{\"qr_code\":\"https://q.example/1\"}}")
                                 << "https://q.example/1";
        QTest::newRow("inner data")
            << QByteArray("{\"data\":{\"data\":\"https://d.example\"}}") << "https://d.example";
        // Once url is present it decides: its unusable value isn't replaced by the good qr_code
        // beside it.
        QTest::newRow("url present but no link")
            << QByteArray("{\"data\":{\"url\":\"weixin://x\",\"qr_code\":\"https://q.example\"}}")
            << "";
        // A link into a payment app isn't accepted, only web addresses are.
        QTest::newRow("not a link") << QByteArray("{\"data\":\"alipays://pay\"}") << "";
        QTest::newRow("boolean") << QByteArray("{\"type\":-1,\"data\":true}") << "";
    }
    void paymentLinks()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, link);
        QCOMPARE(OrderRules::extractPayUrl(Json::parse(reply.toStdString())).value_or(QString()),
                 link);
    }

    // Only well-formed http(s) addresses go to the browser.
    void browserLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://pay.example/checkout?id=1" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:18480/pay/T1" << true;
        // Schemes are compared without regard to case.
        QTest::newRow("upper-case scheme") << "HTTPS://pay.example/" << true;
        // Looking for a leading "http" isn't enough; the whole scheme has to match.
        QTest::newRow("http-like scheme") << "httpx://pay.example/" << false;
        QTest::newRow("no host") << "http:/pay" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // A space in the host makes the address invalid, although its scheme is fine.
        QTest::newRow("broken") << "http://exa mple.com/" << false;
    }
    void browserLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // A refused link comes back empty, so emptiness is the whole verdict.
        QCOMPARE(!OrderRules::paymentLink(link).isEmpty(), opens);
    }

    void checkoutPaid()
    {
        QVERIFY(OrderRules::paidAtCheckout(Json::parse("{\"type\":-1,\"data\":true}")));
        // The number decides, not how it is written, and data isn't needed. The same value as text
        // in the next check doesn't count.
        QVERIFY(OrderRules::paidAtCheckout(Json::parse("{\"type\":-1.0}")));
        QVERIFY(!OrderRules::paidAtCheckout(Json::parse("{\"type\":\"-1\"}")));
        QVERIFY(!OrderRules::paidAtCheckout(Json::parse("{\"type\":1}")));
    }

    void statusAndTimes()
    {
        // The position in the list is the status. The last entry stands for an unknown one, which
        // the loop reaches with 5 and the check after it with -1.
        const QStringList texts{QStringLiteral("待支付"), QStringLiteral("开通中"),
                                QStringLiteral("已取消"), QStringLiteral("已完成"),
                                QStringLiteral("已折抵"), QStringLiteral("未知")};
        for (int status = 0; status < 6; ++status)
            QCOMPARE(OrderRules::statusText(status), texts[status]);
        QCOMPARE(OrderRules::statusText(-1), QStringLiteral("未知"));
        // Made from local time, so the expected texts hold in whatever time zone the test runs.
        const qint64 at = QDateTime(QDate(2024, 3, 5), QTime(9, 7)).toSecsSinceEpoch();
        QCOMPARE(OrderRules::listDate(at), QStringLiteral("2024-03-05"));
        QCOMPARE(OrderRules::detailTime(at), QStringLiteral("2024-03-05 09:07"));
    }
};

QTEST_MAIN(TestShopRules)
#include "tst_shop_rules.moc"
