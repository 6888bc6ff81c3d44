/*
 * Replays what a test puts in the public fields. A coroutine first adds its line to `calls`, so a
 * request that fails is logged too; then it raises its failure, where it has one and the test set
 * it, and otherwise answers with a copy of its field. The fields are read while the call runs, so
 * they must be set beforehand, except for a coupon check that is being held.
 */
#pragma once

#include "views/shop/shop_api.h"

#include <QStringList>

#include <QCoro/QCoroSignal>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <optional>

// Shop answers for screen tests: plans, orders, methods and the replies of coupon checks,
// order creation and checkout, the failures to raise, the links handed to the browser and
// a log of the calls.
class FakeShopApi : public ShopApi {
    Q_OBJECT

public:
    using ShopApi::ShopApi;

    std::vector<Plan> plans;
    std::vector<OrderListItem> orders;
    std::optional<OrderDetail> order;
    std::vector<PaymentMethod> methods;
    nlohmann::ordered_json couponReply = nlohmann::ordered_json::object();
    nlohmann::ordered_json createReply = nlohmann::ordered_json::object();
    nlohmann::ordered_json checkoutReply = nlohmann::ordered_json::object();
    std::exception_ptr plansFailure;
    std::exception_ptr couponFailure;
    std::exception_ptr createFailure;
    std::exception_ptr ordersFailure;
    std::exception_ptr detailFailure;
    std::exception_ptr checkoutFailure;
    std::exception_ptr cancelFailure;
    bool browserRefuses = false;
    // Coupon checks wait for releaseCoupon() before they answer.
    bool holdCoupon = false;
    // Runs when an order is asked for, before any failure is raised (the panel made the
    // order, then the answer got lost).
    std::function<void()> onCreate;
    QList<QUrl> opened;
    QStringList calls;

    // Lets one object serve several tests: a field added to the class must be cleared here too, or
    // its value leaks into the next test. A coupon check already held stays held, and once
    // released it answers from the cleared fields.
    void reset()
    {
        plans.clear();
        orders.clear();
        order.reset();
        methods.clear();
        couponReply = createReply = checkoutReply = nlohmann::ordered_json::object();
        plansFailure = couponFailure = createFailure = ordersFailure = nullptr;
        detailFailure = checkoutFailure = cancelFailure = nullptr;
        browserRefuses = false;
        holdCoupon = false;
        onCreate = {};
        opened.clear();
        calls.clear();
    }

    QCoro::Task<std::vector<Plan>> fetchPlans() override
    {
        calls << QStringLiteral("fetchPlans");
        // Raised inside the coroutine, so the exception is kept in the task and reaches the caller
        // where it awaits the result, not at the call.
        if (plansFailure)
            std::rethrow_exception(plansFailure);
        co_return std::vector<Plan>(plans);
    }
    QCoro::Task<Plan> fetchPlanById(qint64 planId) override
    {
        calls << QStringLiteral("fetchPlanById %1").arg(planId);
        for (const Plan &plan : plans) {
            if (plan.id == planId)
                co_return Plan(plan);
        }
        // An id missing from `plans` is an error, not an empty plan: with plans 1 and 2, asking
        // for 3 ends here. plansFailure plays no part in this lookup.
        throw std::runtime_error("Bad state: Invalid plan response");
    }
    QCoro::Task<nlohmann::ordered_json> checkCoupon(QString code, qint64 planId,
                                                    QString period) override
    {
        calls << QStringLiteral("checkCoupon %1 %2 %3").arg(code).arg(planId).arg(period);
        // The failure and the reply are read after the wait, so a test can still choose the
        // outcome while the check is held.
        if (holdCoupon)
            co_await qCoro(this, &FakeShopApi::couponReleased);
        if (couponFailure)
            std::rethrow_exception(couponFailure);
        co_return nlohmann::ordered_json(couponReply);
    }
    QCoro::Task<nlohmann::ordered_json> createOrder(qint64 planId, QString period,
                                                    std::optional<QString> couponCode) override
    {
        // A missing coupon is logged as a dash: plan 3, period "month" and no coupon give
        // "createOrder 3 month -".
        calls << QStringLiteral("createOrder %1 %2 %3")
                     .arg(planId)
                     .arg(period, couponCode.value_or(QStringLiteral("-")));
        // Comes before createFailure and createReply are read, so the callback can still set
        // either one for this same call.
        if (onCreate)
            onCreate();
        if (createFailure)
            std::rethrow_exception(createFailure);
        co_return nlohmann::ordered_json(createReply);
    }
    QCoro::Task<std::vector<OrderListItem>> fetchOrders() override
    {
        calls << QStringLiteral("fetchOrders");
        if (ordersFailure)
            std::rethrow_exception(ordersFailure);
        co_return std::vector<OrderListItem>(orders);
    }
    QCoro::Task<OrderDetail> fetchOrderDetail(QString tradeNo) override
    {
        calls << QStringLiteral("fetchOrderDetail %1").arg(tradeNo);
        if (detailFailure)
            std::rethrow_exception(detailFailure);
        // The trade number is not compared with the order: any number gets the one in `order`, and
        // an unset `order` raises an error.
        if (!order)
            throw std::runtime_error("Bad state: Empty order detail");
        co_return OrderDetail(*order);
    }
    QCoro::Task<std::vector<PaymentMethod>> fetchPaymentMethods() override
    {
        calls << QStringLiteral("fetchPaymentMethods");
        co_return std::vector<PaymentMethod>(methods);
    }
    QCoro::Task<nlohmann::ordered_json> checkoutOrder(QString tradeNo, qint64 methodId) override
    {
        calls << QStringLiteral("checkoutOrder %1 %2").arg(tradeNo).arg(methodId);
        if (checkoutFailure)
            std::rethrow_exception(checkoutFailure);
        co_return nlohmann::ordered_json(checkoutReply);
    }
    QCoro::Task<> cancelOrder(QString tradeNo) override
    {
        calls << QStringLiteral("cancelOrder %1").arg(tradeNo);
        if (cancelFailure)
            std::rethrow_exception(cancelFailure);
        // Changes the order that fetchOrderDetail gives, while the entries in `orders` keep their
        // status. A set cancelFailure leaves both untouched.
        if (order)
            order->status = 2;
        co_return;
    }
    bool openUrl(const QUrl &url) override
    {
        // Recorded before the refusal, so `opened` holds the attempts that failed as well.
        opened << url;
        return !browserRefuses;
    }

    // Wakes the checks waiting at this moment; holdCoupon stays set, so a later check waits for
    // another release.
    void releaseCoupon() { emit couponReleased(); }

signals:
    void couponReleased();
};
