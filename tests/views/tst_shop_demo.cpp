// The purchase flow end to end against the demo panel: a plan bought with a coupon, the
// order paid through the payment page, and orders that are never made twice when the
// panel's answers get lost.
#include "ostrel_panel/panel_test_support.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/order_service.h"
#include "views/shop/order_detail_model.h"
#include "views/shop/plan_purchase_model.h"
#include "views/shop/shop_api.h"
#include "widgets/navigation/snack_messenger.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroNetworkReply>

using namespace std::chrono_literals;

namespace {

// The panel client's answers, with the links the page hands to the browser kept here.
class RecordingBrowserApi : public ShopApi {
public:
    QList<QUrl> opened;
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
};

// What the browser would do with the payment page.
QCoro::Task<QByteArray> visit(QUrl url)
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    co_await qCoro(reply.get()).waitForFinished(10s);
    co_return reply->readAll();
}

int pendingOrders()
{
    int count = 0;
    for (const OrderListItem &order : runTask(OrderService().fetchOrders()))
        count += order.status == 0 ? 1 : 0;
    return count;
}

} // namespace

class TestShopDemo : public QObject {
    Q_OBJECT

    RecordingBrowserApi m_api;
    std::unique_ptr<PanelTestEnvironment> m_env;

    // A panel with these switches, signed in.
    std::unique_ptr<DemoPanelProcess> start(const QStringList &arguments)
    {
        auto demo = std::make_unique<DemoPanelProcess>(
            QStringList{QStringLiteral("--open-delay-ms"), QStringLiteral("50")} + arguments);
        if (!demo->isRunning())
            return nullptr;
        m_env->storeBaseUrl(demo->baseUrl());
        runTask(AuthService().signIn(
            {QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo")}, false));
        return demo;
    }

    std::unique_ptr<PlanPurchaseModel> purchaseOf(int planId)
    {
        auto model = std::make_unique<PlanPurchaseModel>();
        model->setApi(&m_api);
        model->setProperty("planId", planId);
        model->componentComplete();
        if (!QTest::qWaitFor([&] { return !model->loading(); }, 10000))
            return nullptr;
        return model;
    }

private slots:
    void init() { m_env = std::make_unique<PanelTestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void planBoughtAndPaid()
    {
        auto demo = start({});
        QVERIFY(demo);
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        auto purchase = purchaseOf(2);
        QVERIFY(purchase);
        QCOMPARE(purchase->planName(), QStringLiteral("标准版"));
        QCOMPARE(purchase->buyText(), QStringLiteral("立即购买 ¥19.90"));
        purchase->setProperty("couponText", QStringLiteral("demo10"));
        purchase->validateCoupon();
        QTRY_COMPARE_WITH_TIMEOUT(purchase->discountText(), QStringLiteral("-¥1.99"), 10000);
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("优惠券可用"));
        purchase->setProperty("couponText", QStringLiteral("NOPE"));
        purchase->validateCoupon();
        QTRY_COMPARE_WITH_TIMEOUT(notices.last().at(0).toString(), QStringLiteral("优惠券无效"),
                                  10000);
        QCOMPARE(purchase->discount(), 0);
        purchase->setProperty("couponText", QStringLiteral("DEMO10"));

        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        purchase->submit();
        QVERIFY(finished.wait(10000));
        const QString tradeNo = finished[0].at(0).toString();
        QVERIFY(!tradeNo.isEmpty());

        OrderDetailModel detail;
        detail.setApi(&m_api);
        detail.setProperty("tradeNo", tradeNo);
        detail.componentComplete();
        QTRY_VERIFY_WITH_TIMEOUT(!detail.loading(), 10000);
        QVERIFY(detail.pending());
        // 1990 less 199 off and the 500 of balance, and Alipay's 1.5 % of the rest (19).
        QCOMPARE(detail.payableText(), QStringLiteral("¥13.10"));
        QSignalSpy waiting(&detail, &OrderDetailModel::paymentWaitRequested);
        detail.pay();
        QVERIFY(waiting.wait(10000));
        QCOMPARE(m_api.opened.size(), 1);
        QCOMPARE(m_api.opened[0].toString(), demo->baseUrl() + QStringLiteral("/pay/") + tradeNo);
        QVERIFY(runTask(visit(m_api.opened[0])).contains("演示支付成功"));
        // "支付完成" in the waiting dialog.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                detail.load();
                return QTest::qWaitFor([&] { return !detail.loading(); }, 5000) &&
                       detail.statusText() == QStringLiteral("已完成");
            }(),
            10000);
        QVERIFY(!detail.canPay());
    }

    // The panel makes the order but its answer never arrives: the page finds that order
    // and ends with its trade number; the panel holds one new order, not two.
    void lostAnswerMakesOneOrder()
    {
        auto demo = start({QStringLiteral("--lose-replies"), QStringLiteral("--only"),
                           QStringLiteral("/user/order/save")});
        QVERIFY(demo);
        const size_t before = runTask(OrderService().fetchOrders()).size();
        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        purchase->submit();
        QVERIFY(finished.wait(10000));
        const QString tradeNo = finished[0].at(0).toString();
        const std::vector<OrderListItem> orders = runTask(OrderService().fetchOrders());
        QCOMPARE(orders.size(), before + 1);
        QCOMPARE(orders.front().tradeNo, tradeNo);
        QCOMPARE(pendingOrders(), 1);
    }

    // The connection drops before the panel answers and it made nothing: the page says so,
    // and pressing again makes no second order behind the user's back.
    void droppedConnectionsMakeNoSecondOrder()
    {
        auto demo = start({QStringLiteral("--drop-connections"), QStringLiteral("--only"),
                           QStringLiteral("/user/order/save")});
        QVERIFY(demo);
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        const size_t before = runTask(OrderService().fetchOrders()).size();
        auto purchase = purchaseOf(1);
        QVERIFY(purchase);
        QSignalSpy finished(purchase.get(), &PlanPurchaseModel::finished);
        for (int attempt = 0; attempt < 2; ++attempt) {
            notices.clear();
            purchase->submit();
            QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty() && !purchase->submitting(), 10000);
        }
        QCOMPARE(finished.size(), 0);
        QCOMPARE(runTask(OrderService().fetchOrders()).size(), before);
    }
};

QTEST_MAIN(TestShopDemo)
#include "tst_shop_demo.moc"
