// The shop, purchase and order pages over canned panel answers: their states, texts and
// ways on, the coupon, the order that is never made twice, payment and cancelling.
#include "common/desktop/app_navigator.h"
#include "ostrel_panel/api/api_business_exception.h"
#include "ostrel_panel/http/panel_http_exception.h"
#include "support/fake_shop_api.h"
#include "support/leave_question.h"
#include "support/screen_harness.h"
#include "views/shop/order_detail_model.h"
#include "views/shop/order_rules.h"
#include "views/shop/orders_list_model.h"
#include "views/shop/plan_purchase_model.h"
#include "views/shop/shop_model.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/navigation/snack_messenger.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Drives the shop, purchase and order models directly, then the QML pages built on them, against a
// fake API that a test loads with replies, failures or hooks. A model gets the fake through setApi
// and its properties before componentComplete starts the load, while pages find the same fake
// through the process-wide instance. Results come back by three routes: model getters, signals
// caught by spies, and the fake's log of calls, which proves what was sent and in which order. The
// fake is refilled before each test, but the navigator and the snack messenger are shared by the
// whole run. The QML plugins imported here are static ones, which have to be named in the program
// so that the pages' import lines can resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ShopPlugin)

using Json = nlohmann::ordered_json;

namespace {

// Prices are in hundredths of the currency unit, so 1000 is shown as ¥10.00. A price left as
// nullopt means that the period is not offered: a plan with month, one-time and reset prices
// yields three purchase options.
Plan plan(qint64 id, QString name, std::optional<qint64> month, std::optional<qint64> onetime,
          std::optional<qint64> reset = std::nullopt)
{
    Plan p;
    p.id = id;
    p.name = std::move(name);
    p.monthPrice = month;
    p.onetimePrice = onetime;
    p.resetPrice = reset;
    p.transferEnable = 100;
    p.speedLimit = 300;
    // The content is JSON held as text, which the shop model has to parse. Both entries count as
    // features, the unsupported one too, so FeaturesRole gives a list of two.
    p.content = QStringLiteral("[{\"feature\":\"全球节点\",\"support\":true},"
                               "{\"feature\":\"专线\",\"support\":false}]");
    return p;
}

// The figures fit together: the plan's 1000 less 200 discount less 300 balance leaves the total of
// 500. Tests of the amount lines and handling fees rely on that, so change them together. Status 0
// is the pending state that allows payment and cancelling.
OrderDetail pendingOrder()
{
    OrderDetail order;
    order.tradeNo = QStringLiteral("T100");
    order.createdAt = 1709600820;
    order.status = 0;
    order.period = QStringLiteral("month_price");
    order.totalAmount = 500;
    order.discountAmount = 200;
    order.balanceAmount = 300;
    OrderPlan p;
    p.name = QStringLiteral("标准版");
    p.monthPrice = 1000;
    p.transferEnable = 300;
    order.plan = p;
    return order;
}

// The percentage travels as text and the fixed fee as a PanelNumber in hundredths. A fee passed as
// nullopt stays unset on the method, which differs from a fee of zero.
PaymentMethod method(qint64 id, QString name, std::optional<QString> percent,
                     std::optional<qint64> fixed)
{
    PaymentMethod m;
    m.id = id;
    m.name = std::move(name);
    m.handlingFeePercent = std::move(percent);
    if (fixed)
        m.handlingFeeFixed = PanelNumber(*fixed);
    return m;
}

// A connection that broke after the request may have arrived, so the caller cannot tell whether
// the panel acted on it. Creation tests use this for an order that may exist although no answer
// came.
std::exception_ptr lostReply()
{
    PanelHttpException failure(PanelHttpFailureKind::connectionError,
                               QStringLiteral("Connection closed"));
    failure.setMayHaveReachedServer(true);
    return std::make_exception_ptr(failure);
}

// A definite answer from the panel that says no, with the words the user is to see. Unlike a lost
// reply it settles the question, so a refused creation needs no search through the orders.
std::exception_ptr refusal(const QString &text)
{
    return std::make_exception_ptr(ApiBusinessException(text));
}

// Gives the newest notice's text, or a null string when none was posted. QCOMPARE treats null and
// empty QStrings as equal, so a test row can expect silence with an empty text.
QString lastNotice(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

} // namespace

// The fake and the navigator are members because the process-wide instances point at them and they
// must outlive the pages. Nothing resets the navigator between tests, so a test that opens a page
// request should also finish it.
class TestShopViews : public QObject {
    Q_OBJECT

    FakeShopApi m_api;
    AppNavigator m_navigator;

    // Wraps a QML type name and raw property source in a small document and shows it 800 high. The
    // properties are pasted in as QML, so a string value needs its own quotes, as in tradeNo:
    // "T100". Returns null when the document cannot be shown, which callers must check.
    std::unique_ptr<ScreenHarness> show(const QString &file, const QByteArray &properties,
                                        int width = 1280)
    {
        auto screen = std::make_unique<ScreenHarness>();
        const QByteArray qml = "import QtQuick\nimport Tavrix.Views.Shop\n" + file.toUtf8() +
                               " {\n" + properties + "\n}\n";
        if (!screen->showText(qml, {width, 800}))
            return nullptr;
        return screen;
    }

    // A purchase page's model over the fake, loaded.
    std::unique_ptr<PlanPurchaseModel> purchaseOf(int planId)
    {
        auto model = std::make_unique<PlanPurchaseModel>();
        model->setApi(&m_api);
        // planId has to be set before componentComplete, which starts the load for that plan.
        model->setProperty("planId", planId);
        model->componentComplete();
        // Waits for the load to end, not for it to succeed: an unknown plan still returns a model,
        // and hasPlan tells the two apart. Null means that loading did not end within the default
        // timeout.
        if (!QTest::qWaitFor([&] { return !model->loading(); }))
            return nullptr;
        return model;
    }

private slots:
    void initTestCase()
    {
        // The controls style must be chosen before the first QML that uses Qt Quick Controls is
        // loaded; a later call has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ShopApi::setProcessInstance(&m_api);
        AppNavigatorForeign::setInstance(&m_navigator);
    }

    // Qt Test runs this before each test function and before each row of a data-driven one, so a
    // test may alter the fake freely.
    void init()
    {
        // The reset comes first because it would otherwise wipe the fixtures set below. The three
        // plans cover a plan with several periods, one sold once, and one with nothing but a reset
        // price.
        m_api.reset();
        m_api.plans = {plan(1, QStringLiteral("标准版"), 1000, 5000, 800),
                       plan(2, QStringLiteral("流量包"), std::nullopt, 1500),
                       plan(3, QStringLiteral("仅重置"), std::nullopt, std::nullopt, 500)};
        m_api.order = pendingOrder();
        m_api.methods = {method(1, QStringLiteral("支付宝"), QStringLiteral("2.5"), 10),
                         method(2, QStringLiteral("USDT"), std::nullopt, 100)};
        m_api.createReply = Json{{"data", "T200"}};
        m_api.checkoutReply = Json{{"type", 1}, {"data", "https://pay.example/T100"}};
    }

    // A typed coupon code is not dropped by Escape, the mouse's back button or the back arrow
    // without a question.
    void leavingWithACouponAsks()
    {
        LeaveQuestion probe;
        QVERIFY(probe.show());
        probe.check(QStringLiteral("PanelPlanPurchasePage"), {{QStringLiteral("planId"), 1}},
                    QStringLiteral("couponField"), {QStringLiteral("leadingButton")});
        QVERIFY(probe.screen.clean());
    }

    // Checks which plans get a card, what the card says, and how the query narrows the list.
    void shopFiltersAndOffers()
    {
        ShopModel shop;
        // The tester follows the model's signals and checks its consistency, so it is attached
        // before the load to see the rows being inserted.
        QAbstractItemModelTester tester(&shop);
        shop.setApi(&m_api);
        shop.componentComplete();
        QTRY_VERIFY(!shop.loading());
        // The plan with only a reset price has no card.
        QCOMPARE(shop.rowCount(), 2);
        QCOMPARE(shop.index(0).data(ShopModel::PriceTextRole).toString(), QStringLiteral("¥10.00"));
        QCOMPARE(shop.index(0).data(ShopModel::CycleTextRole).toString(), QStringLiteral("/ 月付"));
        QCOMPARE(shop.index(1).data(ShopModel::CycleTextRole).toString(),
                 QStringLiteral("/ 一次性"));
        const QVariantList badges = shop.index(0).data(ShopModel::BadgesRole).toList();
        QCOMPARE(badges.size(), 2);
        QCOMPARE(badges[0].toMap().value("text").toString(), QStringLiteral("100GB"));
        QCOMPARE(badges[1].toMap().value("text").toString(), QStringLiteral("300Mbps"));
        QCOMPARE(shop.index(0).data(ShopModel::FeaturesRole).toList().size(), 2);

        // Query 1 selects plans sold by period and 2 those sold once. The first plan has a
        // one-time price as well, yet it stays out of query 2, because its monthly price decides
        // where it belongs.
        shop.setQuery(1);
        QCOMPARE(shop.rowCount(), 1);
        QCOMPARE(shop.index(0).data(ShopModel::NameRole).toString(), QStringLiteral("标准版"));
        shop.setQuery(2);
        QCOMPARE(shop.rowCount(), 1);
        QCOMPARE(shop.index(0).data(ShopModel::NameRole).toString(), QStringLiteral("流量包"));

        // A failed load is silent and keeps the cards.
        m_api.plansFailure = refusal(QStringLiteral("x"));
        // Query 2 is still in force here, so keeping the cards means that one row remains, not
        // two.
        shop.load();
        QTRY_VERIFY(!shop.loading());
        QCOMPARE(shop.rowCount(), 1);
    }

    // A purchase that made an order leads on to it; one left without an order does not.
    void shopPurchaseLeadsToTheOrder()
    {
        ShopModel shop;
        shop.setApi(&m_api);
        shop.setProperty("navigator", QVariant::fromValue(&m_navigator));
        // The signal carries the request's number, the page name and the page's properties, in
        // that order. The number is what finish needs to answer that particular request.
        QSignalSpy asked(&m_navigator, &AppNavigator::pageRequested);
        shop.purchase(1);
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked[0].at(1).toString(), QStringLiteral("PanelPlanPurchasePage"));
        QCOMPARE(asked[0].at(2).toMap().value("planId").toLongLong(), 1);
        // Finishing without a value stands for a user who left the purchase page. The short wait
        // afterwards gives a wrong follow-up request time to appear before the count is checked.
        m_navigator.finish(asked[0].at(0).toInt());
        QTest::qWait(20);
        QCOMPARE(asked.size(), 1);

        shop.purchase(1);
        QTRY_COMPARE(asked.size(), 2);
        m_navigator.finish(asked[1].at(0).toInt(), QStringLiteral("T200"));
        QTRY_COMPARE(asked.size(), 3);
        QCOMPARE(asked[2].at(1).toString(), QStringLiteral("PanelOrderDetailPage"));
        QCOMPARE(asked[2].at(2).toMap().value("tradeNo").toString(), QStringLiteral("T200"));
        // Closes the last request too, since the navigator is shared with the tests that follow.
        m_navigator.finish(asked[2].at(0).toInt());
    }

    // A coupon answer belongs to the period it was checked for: the yearly price's 10 % still
    // in flight when the user switches to the monthly price is dropped, not applied to it.
    void couponAnswerForAnotherPeriodIsDropped()
    {
        // Opened before the model is made, because the messenger is one instance for the whole
        // process and the test compares counts of its notices.
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        m_api.plans[0].monthPrice = 1000;
        m_api.plans[0].yearPrice = 10000;
        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        purchase->selectOption(QStringLiteral("year_price"));
        QCOMPARE(purchase->payableText(), QStringLiteral("¥100.00"));
        // Type 1 takes a fixed amount off: the value 10 is multiplied by 100 and gives 1000. That
        // would bring the monthly 1000 down to nothing, so a wrongly applied answer could not go
        // unnoticed.
        m_api.couponReply = Json{{"data", {{"type", 1}, {"value", 10}}}};
        m_api.holdCoupon = true;
        purchase->setProperty("couponText", QStringLiteral("TEN"));
        purchase->validateCoupon();
        // The request must have reached the fake before the period changes; otherwise the answer
        // would not be in flight and the test would prove nothing.
        QTRY_COMPARE(m_api.calls.filter("checkCoupon").size(), 1);
        purchase->selectOption(QStringLiteral("month_price"));
        // The count is taken after the switch and before the release, so it shows that the late
        // answer posts no notice either.
        const int before = int(notices.size());
        m_api.releaseCoupon();
        QTest::qWait(20);
        QCOMPARE(purchase->discount(), 0);
        QCOMPARE(purchase->payableText(), QStringLiteral("¥10.00"));
        QCOMPARE(notices.size(), before);

        // Checked again for the period now shown, it applies.
        m_api.holdCoupon = false;
        // The code typed earlier is still there after the switch. The fixed 1000 now comes off the
        // monthly 1000, which leaves ¥0.00.
        purchase->validateCoupon();
        QTRY_COMPARE(purchase->payableText(), QStringLiteral("¥0.00"));
    }

    // The coupon's type and the checkout's type are whole numbers read in range: one beyond
    // the integers is no known type.
    void couponAndCheckoutTypesOutOfRange()
    {
        // 1e300 fits no integer type, so it must be rejected before the conversion, which would be
        // undefined in C++. The coupon then counts as unknown and takes nothing off.
        QCOMPARE(ShopRules::couponDiscount(Json{{"data", {{"type", 1e300}, {"value", 1}}}}, 500),
                 qint64(0));
        // Fractions are cut off, not rounded: 1.9 becomes type 1, and the value 1 is worth 100.
        // Rounding would give type 2, a percentage, and 1 % of 500 would be 5.
        QCOMPARE(ShopRules::couponDiscount(Json{{"data", {{"type", 1.9}, {"value", 1}}}}, 500),
                 qint64(100));
        QVERIFY(!OrderRules::paidAtCheckout(Json{{"type", -1e300}}));
        // Cutting toward zero turns -1.5 into -1, the type that means already paid. Text is not
        // converted, so "-1" in quotes does not count as paid.
        QVERIFY(OrderRules::paidAtCheckout(Json{{"type", -1.5}}));
        QVERIFY(!OrderRules::paidAtCheckout(Json{{"type", "-1"}}));
    }

    // Follows one purchase through several coupon answers. Each check replaces the result of the
    // one before, so the order of the steps matters: a refusal has to clear a discount that was
    // really there.
    void purchaseBillAndCoupon()
    {
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        // An uneven price makes rounding visible, which 1000 would hide.
        m_api.plans[0].monthPrice = 1999;
        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        QVERIFY(purchase->hasPlan());
        QCOMPARE(purchase->options().size(), 3); // month, one-time, reset
        QCOMPARE(purchase->selectedKey(), QStringLiteral("month_price"));
        QCOMPARE(purchase->transferLine(), QStringLiteral("流量: 100GB  |  设备: 以套餐说明为准"));
        QCOMPARE(purchase->periodLabel(), QStringLiteral("每月"));
        QCOMPARE(purchase->buyText(), QStringLiteral("立即购买 ¥19.99"));
        QVERIFY(purchase->discountText().isEmpty());

        // An empty code checks nothing.
        purchase->validateCoupon();
        QTest::qWait(10);
        QVERIFY(m_api.calls.filter("checkCoupon").isEmpty());

        // Type 2 is a percentage: 10 % of 1999 is 199.9, rounded to 200, which leaves 1799 to pay.
        // The spaces around the typed code are trimmed before it is sent, together with the plan
        // and the period.
        m_api.couponReply = Json{{"data", {{"type", 2}, {"value", 10}}}};
        purchase->setProperty("couponText", QStringLiteral(" DEMO10 "));
        purchase->validateCoupon();
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("优惠券可用"));
        QCOMPARE(m_api.calls.filter("checkCoupon").last(),
                 QStringLiteral("checkCoupon DEMO10 1 month_price"));
        QCOMPARE(purchase->discountText(), QStringLiteral("-¥2.00"));
        QCOMPARE(purchase->payableText(), QStringLiteral("¥17.99"));

        // The panel refuses the code: nothing off, and its words shown.
        m_api.couponReply = Json{{"code", 1}, {"message", "优惠券已过期"}, {"data", nullptr}};
        purchase->validateCoupon();
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("优惠券已过期"));
        QCOMPARE(purchase->discount(), 0);

        // A reply without the coupon is no valid coupon either.
        m_api.couponReply = Json{{"data", true}};
        purchase->validateCoupon();
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("服务器响应格式异常"));
        QCOMPARE(purchase->discount(), 0);

        // A fixed 100 is worth 10000, more than the price. The discount is capped at 1999, so the
        // bill ends at zero and does not go negative.
        m_api.couponReply = Json{{"data", {{"type", 1}, {"value", 100}}}};
        purchase->validateCoupon();
        QTRY_COMPARE(purchase->discountText(), QStringLiteral("-¥19.99"));
        QCOMPARE(purchase->buyText(), QStringLiteral("立即购买 ¥0.00"));

        // Another period drops the discount but keeps the code, which goes with the order.
        purchase->selectOption(QStringLiteral("reset_price"));
        QCOMPARE(purchase->discount(), 0);
        QCOMPARE(purchase->periodLabel(), QStringLiteral("重置流量"));
        QCOMPARE(purchase->payableText(), QStringLiteral("¥8.00"));
        // The spy watches the model's own signal and is attached before submit, so the result
        // cannot be missed.
        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        purchase->submit();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0].at(0).toString(), QStringLiteral("T200"));
        QCOMPARE(m_api.calls.filter("createOrder").last(),
                 QStringLiteral("createOrder 1 reset_price DEMO10"));
    }

    // Covers the ways a purchase ends without an order: no plan, a reply without a trade number,
    // and a refusal. After a failure the model must accept another press.
    void purchaseFailures()
    {
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        auto missing = purchaseOf(99);
        QVERIFY(missing);
        QVERIFY(!missing->hasPlan());
        QCOMPARE(lastNotice(notices), QStringLiteral("加载失败: Bad state: Invalid plan response"));
        // Without a plan there is nothing to order, so submit has to stop before it calls the
        // panel.
        missing->submit();
        QTest::qWait(10);
        QVERIFY(m_api.calls.filter("createOrder").isEmpty());

        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        // The call succeeds but data holds no trade number, so there is no order to lead on to.
        // The submitting flag must drop again, or the button would stay blocked.
        m_api.createReply = Json{{"data", true}};
        purchase->submit();
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("创建订单失败"));
        QVERIFY(!purchase->submitting());

        m_api.createFailure = refusal(QStringLiteral("您有未付款或开通中的订单"));
        purchase->submit();
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("您有未付款或开通中的订单"));
        QCOMPARE(finished.size(), 0);
        // No code typed: none is sent.
        QCOMPARE(m_api.calls.filter("createOrder").last(),
                 QStringLiteral("createOrder 1 month_price -"));
        // A refusal is an answer: the orders are not searched afterwards.
        QCOMPARE(m_api.calls.last(), QStringLiteral("createOrder 1 month_price -"));
    }

    // The answer to a creation is lost after the panel made the order: the page finds that
    // order and ends with its trade number instead of leaving the user to make a second.
    void lostAnswerFindsTheOneOrder()
    {
        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        // An older order for the same plan sits in the list from the start. The model must tell it
        // from the new one, or it would end with the wrong trade number.
        OrderListItem earlier = pendingOrder();
        earlier.tradeNo = QStringLiteral("EARLIER");
        earlier.status = 3;
        m_api.orders = {earlier};
        m_api.createFailure = lostReply();
        // The panel made it all the same.
        OrderListItem made = pendingOrder();
        made.tradeNo = QStringLiteral("MADE");
        // The hook adds the order during the creation call that then fails. It is therefore absent
        // from the list read before and present in the one read after.
        m_api.onCreate = [this, made] { m_api.orders.push_back(made); };
        purchase->submit();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0].at(0).toString(), QStringLiteral("MADE"));
        QCOMPARE(m_api.calls.filter("createOrder").size(), 1);
        // The sequence shows how the order is found: submit reads the list before creating,
        // creates, and after the lost answer reads it again. The order that is new in the second
        // reading is the one just made.
        QCOMPARE(m_api.calls,
                 (QStringList{QStringLiteral("fetchPlanById 1"), QStringLiteral("fetchOrders"),
                              QStringLiteral("createOrder 1 month_price -"),
                              QStringLiteral("fetchOrders")}));
    }

    // When the orders cannot be read after a lost answer, the next press looks again
    // before it sends anything.
    void unsettledCreationIsCheckedBeforeTheNext()
    {
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        m_api.createFailure = lostReply();
        // After the order was asked for, the panel stops answering the list too.
        m_api.onCreate = [this] { m_api.ordersFailure = lostReply(); };
        purchase->submit();
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("Connection closed"));
        QCOMPARE(finished.size(), 0);

        // Everything works again, creation included. If the second press did send a new order, it
        // would succeed with T200, and both the trade number and the count of creations would give
        // it away.
        m_api.onCreate = {};
        m_api.ordersFailure = nullptr;
        m_api.createFailure = nullptr;
        OrderListItem made = pendingOrder();
        made.tradeNo = QStringLiteral("MADE");
        m_api.orders = {made};
        purchase->submit();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0].at(0).toString(), QStringLiteral("MADE"));
        QCOMPARE(m_api.calls.filter("createOrder").size(), 1);
    }

    // Covers the row texts with their fallbacks, and what happens to the list on return from an
    // order.
    void ordersList()
    {
        // An order without a plan uses its trade number as the title, and a period the model has
        // no name for is shown as it came.
        OrderListItem bare = pendingOrder();
        bare.plan.reset();
        bare.tradeNo = QStringLiteral("NOPLAN");
        bare.period = QStringLiteral("deposit");
        bare.status = 3;
        m_api.orders = {pendingOrder(), bare};
        OrdersListModel orders;
        QAbstractItemModelTester tester(&orders);
        orders.setApi(&m_api);
        orders.setProperty("navigator", QVariant::fromValue(&m_navigator));
        orders.componentComplete();
        QTRY_VERIFY(!orders.loading());
        QCOMPARE(orders.count(), 2);
        QCOMPARE(orders.index(0).data(OrdersListModel::TitleRole).toString(),
                 QStringLiteral("标准版"));
        QCOMPARE(orders.index(0).data(OrdersListModel::SubtitleRole).toString(),
                 OrderRules::listDate(1709600820) + QStringLiteral(" · 月付 · 待支付"));
        // The list shows the bare total of 500, without the handling fee that the detail page adds
        // for the chosen payment method.
        QCOMPARE(orders.index(0).data(OrdersListModel::AmountTextRole).toString(),
                 QStringLiteral("¥5.00"));
        QCOMPARE(orders.index(1).data(OrdersListModel::TitleRole).toString(),
                 QStringLiteral("NOPLAN"));
        QVERIFY(orders.index(1)
                    .data(OrdersListModel::SubtitleRole)
                    .toString()
                    .endsWith(QStringLiteral(" · deposit · 已完成")));

        QSignalSpy asked(&m_navigator, &AppNavigator::pageRequested);
        orders.openDetail(QStringLiteral("NOPLAN"));
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked[0].at(2).toMap().value("tradeNo").toString(), QStringLiteral("NOPLAN"));
        // The failure is set before the detail page is finished, because returning from it reloads
        // the list. Unlike the shop, which keeps its cards, the orders list empties and shows the
        // error.
        m_api.ordersFailure = refusal(QStringLiteral("请求过于频繁"));
        m_navigator.finish(asked[0].at(0).toInt());
        QTRY_COMPARE(orders.errorText(), QStringLiteral("请求过于频繁"));
        QCOMPARE(orders.count(), 0);
    }

    // Takes one model through several loads, altering the fake in between. The steps build on each
    // other: totals and fees set for the completed order remain in the fake afterwards.
    void orderAmounts()
    {
        OrderDetailModel detail;
        detail.setApi(&m_api);
        detail.setProperty("tradeNo", QStringLiteral("T100"));
        detail.componentComplete();
        QTRY_VERIFY(!detail.loading());
        QVERIFY(detail.hasOrder() && detail.pending() && detail.canPay());
        QCOMPARE(detail.statusText(), QStringLiteral("待支付"));
        // The first method is chosen on load. Its fee is 2.5 % of 500, which is 12.5, plus the
        // fixed 10: 22.5, rounded up to 23. The payable amount is thus 500 + 23 = 523.
        QCOMPARE(detail.payableText(), QStringLiteral("¥5.23"));
        QCOMPARE(detail.payButtonText(), QStringLiteral("立即支付 ¥5.23"));
        const auto lineTexts = [&detail] {
            QStringList texts;
            for (const QVariant &line : detail.amountLines())
                texts << line.toMap().value("label").toString() + " " +
                             line.toMap().value("value").toString();
            return texts;
        };
        QCOMPARE(lineTexts(),
                 (QStringList{"原价 ¥10.00", "优惠 -¥2.00", "余额 -¥3.00", "手续费 +¥0.23"}));
        QCOMPARE(detail.facts()[5].toMap().value("value").toString(), QStringLiteral("¥10.00"));
        QCOMPARE(detail.facts()[4].toMap().value("value").toString(), QStringLiteral("-"));

        // The other method: its fixed fee only.
        detail.selectMethod(2);
        QCOMPARE(detail.payableText(), QStringLiteral("¥6.00"));
        QCOMPARE(detail.methods()[1].toMap().value("selected").toBool(), true);

        // A completed order shows its own figures and offers no payment.
        m_api.order->status = 3;
        m_api.order->totalAmount = 777;
        m_api.order->handlingAmount = 12;
        detail.load();
        QTRY_VERIFY(!detail.loading());
        QVERIFY(!detail.pending() && !detail.canPay());
        QCOMPARE(detail.payableText(), QStringLiteral("¥7.77"));
        QCOMPARE(lineTexts().last(), QStringLiteral("手续费 +¥0.12"));
        // A new load chose the first method again.
        QCOMPARE(detail.methods()[0].toMap().value("selected").toBool(), true);

        // A pending order without methods has no pay bar.
        m_api.order->status = 0;
        m_api.methods.clear();
        detail.load();
        QTRY_VERIFY(!detail.loading());
        QVERIFY(detail.pending() && !detail.canPay());

        // A failed load drops the order shown before, so a stale order cannot be paid beside an
        // error message.
        m_api.detailFailure = refusal(QStringLiteral("订单不存在"));
        detail.load();
        QTRY_VERIFY(!detail.loading());
        QVERIFY(!detail.hasOrder());
        QCOMPARE(detail.errorText(), QStringLiteral("订单不存在"));
    }

    void payment_data()
    {
        // The column types must match the values streamed in. Qt Test stores a bare literal as a
        // QString, which is why the replies below are wrapped in QByteArray.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("opened");
        QTest::newRow("link") << QByteArray("{\"type\":1,\"data\":\"https://pay.example/T100\"}")
                              << false << ""
                              << "https://pay.example/T100";
        QTest::newRow("link in a map")
            << QByteArray("{\"data\":{\"url\":\"http://127.0.0.1:9/p\"}}") << false << ""
            << "http://127.0.0.1:9/p";
        QTest::newRow("paid at checkout")
            << QByteArray("{\"type\":-1,\"data\":true}") << false << "支付完成！"
            << "";
        // The address inside the map is not an http one, so it counts as no link at all: the user
        // gets a plain notice and nothing is opened.
        QTest::newRow("no link") << QByteArray("{\"type\":1,\"data\":{\"url\":\"weixin://x\"}}")
                                 << false << "未返回支付链接，请稍后重试"
                                 << "";
        // The text begins with http but its scheme is httpfoo, so a test of the first letters
        // would let it through. It must be refused before the browser is asked.
        QTest::newRow("not an http(s) link") << QByteArray("{\"data\":\"httpfoo:evil\"}") << false
                                             << "支付失败: FormatException: Invalid payment link"
                                             << "";
        // The fake records the address even when it refuses to open it, so this row expects both
        // an opened link and a failure notice.
        QTest::newRow("browser refuses")
            << QByteArray("{\"data\":\"https://pay.example/x\"}") << true
            << "支付失败: Bad state: The browser could not be opened"
            << "https://pay.example/x";
    }
    // Runs one checkout for each row above. A row passes through a single pay call and is judged
    // by the notice, the address opened and the signal sent.
    void payment()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, refuse);
        QFETCH(QString, notice);
        QFETCH(QString, opened);
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        m_api.checkoutReply = Json::parse(reply.toStdString());
        m_api.browserRefuses = refuse;
        OrderDetailModel detail;
        detail.setApi(&m_api);
        detail.setProperty("tradeNo", QStringLiteral("T100"));
        detail.componentComplete();
        QTRY_VERIFY(detail.hasOrder());
        QSignalSpy waiting(&detail, &OrderDetailModel::paymentWaitRequested);
        QSignalSpy finished(&detail, &OrderDetailModel::finished);
        detail.pay();
        QTRY_VERIFY(!detail.paying());
        // Exactly one checkout is sent, for this order and for method 1, which the load selected.
        QCOMPARE(m_api.calls.filter("checkoutOrder"), QStringList{"checkoutOrder T100 1"});
        QCOMPARE(lastNotice(notices), notice);
        QCOMPARE(m_api.opened.isEmpty() ? QString() : m_api.opened.last().toString(), opened);
        // Waiting for the payment makes sense once the browser has really opened the link, so a
        // refused one must not start it. The finished signal below belongs to the order that was
        // paid at checkout.
        QCOMPARE(waiting.size(), !opened.isEmpty() && !refuse ? 1 : 0);
        QCOMPARE(finished.size(), notice == QStringLiteral("支付完成！") ? 1 : 0);
    }

    // Cancelling takes two steps: requestCancel merely asks for a confirmation, and confirmCancel
    // carries the user's answer. A no must not reach the panel.
    void cancelling()
    {
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        OrderDetailModel detail;
        detail.setApi(&m_api);
        detail.setProperty("tradeNo", QStringLiteral("T100"));
        detail.componentComplete();
        QTRY_VERIFY(detail.hasOrder());
        QSignalSpy asked(&detail, &OrderDetailModel::cancelConfirmationRequested);
        detail.requestCancel();
        QCOMPARE(asked.size(), 1);
        detail.confirmCancel(false);
        QTest::qWait(10);
        QVERIFY(m_api.calls.filter("cancelOrder").isEmpty());

        m_api.cancelFailure = refusal(QStringLiteral("只能取消待支付订单"));
        detail.confirmCancel(true);
        QTRY_COMPARE(lastNotice(notices), QStringLiteral("只能取消待支付订单"));
        // A refused cancellation leaves the order as it was, still pending, so it can be tried
        // again.
        QVERIFY(detail.pending());

        m_api.cancelFailure = nullptr;
        detail.confirmCancel(true);
        QTRY_COMPARE(detail.statusText(), QStringLiteral("已取消"));
        QVERIFY(!detail.canPay());
    }

    // Five page cases at a narrow and a wide window make ten rows. The third column names an item
    // that appears when the page has reached the expected state.
    void pagesLoadClean_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("width");
        for (const int width : {480, 1280}) {
            QTest::addRow("shop %d", width)
                << "PanelShopStandalone" << QByteArray() << "planCard" << width;
            QTest::addRow("purchase %d", width)
                << "PanelPlanPurchasePage" << QByteArray("planId: 1") << "periodTile" << width;
            // init supplies plans 1 to 3, so 9 finds none and the page has to show its
            // missing-plan state.
            QTest::addRow("missing plan %d", width)
                << "PanelPlanPurchasePage" << QByteArray("planId: 9") << "missingPlan" << width;
            QTest::addRow("orders %d", width)
                << "PanelOrdersListPage" << QByteArray() << "ordersMessage" << width;
            QTest::addRow("order %d", width)
                << "PanelOrderDetailPage" << QByteArray("tradeNo: \"T100\"") << "payButton"
                << width;
        }
    }
    void pagesLoadClean()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, properties);
        QFETCH(QString, shown);
        QFETCH(int, width);
        auto screen = show(file, properties, width);
        QVERIFY(screen);
        // The item appears after the load, so it is waited for. The clean check comes last to
        // cover what happened during loading too.
        QTRY_VERIFY(screen->findVisible(shown));
        QVERIFY(screen->clean());
    }

    // Two cards share a row from 600 up.
    void shopCardsFlow()
    {
        auto screen = show(QStringLiteral("PanelShopStandalone"), QByteArray(), 1280);
        QVERIFY(screen);
        QTRY_VERIFY(screen->findVisible(QStringLiteral("planCard")));
        QQuickItem *card = screen->find(QStringLiteral("planCard"));
        // Of the 1280, 32 go to the outer margins and 12 to the gap, which leaves 1236 for two
        // cards of 618. At 480 there is one column and no gap, so the card is 448 wide.
        QCOMPARE(card->width(), (1280.0 - 32 - 12) / 2);
        screen->resize(480, 800);
        // The same item is read again after the resize, so the reflow has to keep the card alive
        // and not build a new one.
        QTRY_COMPARE(card->width(), 480.0 - 32);
        // The segment sets query 2 on the page's model, which leaves the one plan sold once.
        screen->click(QStringLiteral("querySegment2"));
        QTRY_COMPARE(screen->root()->property("model").value<ShopModel *>()->rowCount(), 1);
        QVERIFY(screen->clean());
    }

    // The purchase page as a user meets it: a code typed and checked, then the order.
    void purchasePageByHand()
    {
        m_api.couponReply = Json{{"data", {{"type", 2}, {"value", 10}}}};
        auto screen = show(QStringLiteral("PanelPlanPurchasePage"), "planId: 1", 480);
        QVERIFY(screen);
        QTRY_VERIFY(screen->findVisible(QStringLiteral("couponField")));
        // The done signal is declared in QML and has no C++ member to point at, so the spy needs
        // the string form with the exact QVariant signature.
        QSignalSpy done(screen->root(), SIGNAL(done(QVariant)));
        screen->typeInto(QStringLiteral("couponField"), QStringLiteral("DEMO10"));
        // Return in the field checks the code. The discount line is then waited for, so the order
        // is not sent while the coupon answer is still on its way.
        screen->key(Qt::Key_Return);
        QTRY_VERIFY(screen->findVisible(QStringLiteral("discountLine")));
        screen->click(QStringLiteral("buyButton"));
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done[0].at(0).toString(), QStringLiteral("T200"));
        QCOMPARE(m_api.calls.filter("createOrder").last(),
                 QStringLiteral("createOrder 1 month_price DEMO10"));
        QVERIFY(screen->clean());
    }

    // A completed order: no chooser, no note, no pay bar.
    void completedOrderPage()
    {
        // The status is changed before the page is shown, since the page reads the order as it
        // loads.
        m_api.order->status = 3;
        auto screen = show(QStringLiteral("PanelOrderDetailPage"), "tradeNo: \"T100\"", 480);
        QVERIFY(screen);
        // Waiting for the payable line proves that the order has arrived. Without it the three
        // checks for absent items would pass on a page that is still empty.
        QTRY_VERIFY(screen->findVisible(QStringLiteral("payableLine")));
        QVERIFY(!screen->findVisible(QStringLiteral("methodChooser")));
        QVERIFY(!screen->findVisible(QStringLiteral("payNote")));
        QVERIFY(!screen->findVisible(QStringLiteral("payBar")));
        QVERIFY(screen->clean());
    }
};

// Supplies main with a Qt application object for the class. The moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestShopViews)
#include "tst_shop_views.moc"
