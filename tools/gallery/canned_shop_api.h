/*
 * Serves the shop pages from constants that plans() and pendingOrder() build anew on each call.
 * Reads answer at once, while checking a coupon, creating, paying and cancelling an order wait a
 * moment first, so busy states can be seen. Nothing is stored: an order created, paid or cancelled
 * leaves the lists unchanged. Trade numbers, prices and the coupon are tied together across the
 * methods, so a change to one usually needs a change to another.
 */
#pragma once

#include "canned_timing.h"
#include "views/shop/shop_api.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

// The shop of the gallery: three plans, a pending and two finished orders, two payment
// methods, a coupon that takes 10 % off, and orders and payments that take a moment.
class CannedShopApi : public ShopApi {
public:
    using ShopApi::ShopApi;

    QCoro::Task<std::vector<Plan>> fetchPlans() override { co_return plans(); }
    QCoro::Task<Plan> fetchPlanById(qint64 planId) override
    {
        for (const Plan &plan : plans()) {
            if (plan.id == planId)
                co_return Plan(plan);
        }
        // An unknown id gives the first plan instead of an error: 3, for example, yields the
        // standard plan with id 2.
        co_return plans().front();
    }
    QCoro::Task<nlohmann::ordered_json> checkCoupon(QString, qint64, QString) override
    {
        co_await canned_timing::pause();
        // The nested pairs become objects: {"data": {"type": 2, "value": 10}}. The discount in
        // pendingOrder() matches this 10 %.
        co_return nlohmann::ordered_json{{"data", {{"type", 2}, {"value", 10}}}};
    }
    QCoro::Task<nlohmann::ordered_json> createOrder(qint64, QString,
                                                    std::optional<QString>) override
    {
        co_await canned_timing::pause();
        // This is the trade number of pendingOrder(), so the order just created is the one that
        // the list and the detail show.
        co_return nlohmann::ordered_json{{"data", "2026121409301200042"}};
    }
    QCoro::Task<std::vector<OrderListItem>> fetchOrders() override
    {
        // A copy of the pending order keeps its plan and period; only the fields set below differ.
        OrderListItem done = pendingOrder();
        done.tradeNo = QStringLiteral("2026110108000000031");
        done.status = 3;
        done.totalAmount = 1990;
        done.createdAt = canned_timing::at(43, 8, 0);
        OrderListItem deposit;
        deposit.tradeNo = QStringLiteral("2026102010150800017");
        deposit.period = QStringLiteral("deposit");
        deposit.status = 2;
        deposit.totalAmount = 5000;
        deposit.createdAt = canned_timing::at(55, 10, 15);
        co_return std::vector<OrderListItem>{pendingOrder(), done, deposit};
    }
    QCoro::Task<OrderDetail> fetchOrderDetail(QString) override
    {
        OrderDetail detail;
        // Assigns just the base part; the fields that OrderDetail adds keep their defaults. The
        // trade number asked for is ignored, so each order opens as the pending one.
        static_cast<OrderListItem &>(detail) = pendingOrder();
        co_return detail;
    }
    QCoro::Task<std::vector<PaymentMethod>> fetchPaymentMethods() override
    {
        // Each method leaves out one of the last two fields, so both absent cases occur.
        PaymentMethod alipay{1, QStringLiteral("支付宝"), std::nullopt, QStringLiteral("1.5")};
        PaymentMethod usdt{2, QStringLiteral("USDT"), PanelNumber(qint64(100)), std::nullopt};
        co_return std::vector<PaymentMethod>{alipay, usdt};
    }
    QCoro::Task<nlohmann::ordered_json> checkoutOrder(QString, qint64) override
    {
        co_await canned_timing::pause();
        co_return nlohmann::ordered_json{{"type", 1}, {"data", "https://pay.example/checkout"}};
    }
    // The order is not removed, so fetchOrders() still lists it with status 0.
    QCoro::Task<> cancelOrder(QString) override { co_await canned_timing::pause(); }
    // The gallery opens no browser.
    bool openUrl(const QUrl &) override { return true; }

private:
    static std::vector<Plan> plans()
    {
        // The adjacent raw strings join without a break into one JSON array, carried as text in
        // the plan's content.
        const QString features = QStringLiteral(
            R"([{"feature":"全球 40+ 节点","support":true},{"feature":"流媒体解锁","support":true},)"
            R"({"feature":"专线加速","support":false}])");
        Plan starter;
        starter.id = 1;
        starter.name = QStringLiteral("入门版");
        starter.transferEnable = 100;
        starter.monthPrice = 990;
        starter.quarterPrice = 2790;
        starter.yearPrice = 9990;
        starter.resetPrice = 500;
        starter.content = features;
        // Copied after starter is complete, so it takes over the content; a price left out here
        // would silently stay that of starter.
        Plan standard = starter;
        standard.id = 2;
        standard.name = QStringLiteral("标准版");
        standard.transferEnable = 300;
        standard.speedLimit = 500;
        standard.monthPrice = 1990;
        standard.quarterPrice = 5490;
        standard.halfYearPrice = 10490;
        standard.yearPrice = 19990;
        standard.twoYearPrice = 35990;
        standard.resetPrice = 1000;
        // Starts from an empty plan, so it has a one-time price and no periodic ones.
        Plan pack;
        pack.id = 4;
        pack.name = QStringLiteral("流量包 50GB");
        pack.transferEnable = 50;
        pack.onetimePrice = 1500;
        // The order matters: the first entry is the fallback of fetchPlanById().
        return {standard, starter, pack};
    }
    static OrderListItem pendingOrder()
    {
        OrderListItem order;
        order.tradeNo = QStringLiteral("2026121409301200042");
        order.createdAt = canned_timing::at(0, 9, 30);
        order.status = 0;
        order.period = QStringLiteral("month_price");
        // The amounts add up: 1990 for the month less 199 discount (10 %) less 500 from the
        // balance is 1291.
        order.totalAmount = 1291;
        order.discountAmount = 199;
        order.balanceAmount = 500;
        OrderPlan plan;
        plan.name = QStringLiteral("标准版");
        plan.transferEnable = 300;
        plan.speedLimit = 500;
        plan.monthPrice = 1990;
        order.plan = plan;
        return order;
    }
};
